// A progress bar on standard error, shown only when standard error is a terminal
// and the input is a regular file large enough to be worth one.
#pragma once

#include <cstdint>
#include <cstdio>

namespace geocvt {

class Progress {
 public:
  static constexpr std::int64_t kMinimumBytes = 8 << 20;

  // input: the file being read (its size decides), or nullptr for no bar.
  explicit Progress(FILE* input);
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress();

  void update(std::int64_t bytesRead);

 private:
  std::int64_t m_total = 0;
  int m_shownPercent = -1;
};

}  // namespace geocvt
