// Where geocvt writes its result: standard output, or a file that is replaced
// only when the whole result is written (temporary file + rename).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace geocvt {

class OutputFile {
 public:
  // An empty path means standard output.
  explicit OutputFile(std::string path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an output never committed is removed

  bool open(std::string* error);
  bool write(std::string_view data);
  // Flushes and, for a file, renames the temporary over the target.
  bool commit(std::string* error);

 private:
  std::string m_path;
  std::string m_temporary;
  FILE* m_file = nullptr;
};

}  // namespace geocvt
