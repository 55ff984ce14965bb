/*
 * Shows a percentage bar on stderr, redrawn in place, but only when stderr is a terminal and the
 * input is a regular file of sufficient size.
 */
#include "Progress.h"

#include <sys/stat.h>
#include <unistd.h>

namespace geocvt {

Progress::Progress(FILE* input) {
  struct stat info {};
  if (input && ::isatty(STDERR_FILENO) && ::fstat(::fileno(input), &info) == 0 &&
      S_ISREG(info.st_mode) && info.st_size >= kMinimumBytes)
    m_total = info.st_size;
}

Progress::~Progress() {
  // Wipes the bar, if one was drawn, so later output starts on an empty line.
  if (m_total > 0 && m_shownPercent >= 0) std::fputs("\r\033[K", stderr);
}

void Progress::update(std::int64_t bytesRead) {
  if (m_total <= 0) return;
  const int percent = static_cast<int>(bytesRead * 100 / m_total);
  if (percent == m_shownPercent) return;
  m_shownPercent = percent;
  constexpr int kWidth = 40;
  // At 57 percent, 57 * 40 / 100 gives 22 marks.
  const int filled = percent * kWidth / 100;
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
  std::fflush(stderr);
}

}  // namespace geocvt
