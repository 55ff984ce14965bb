// Reads a point file's lines in large chunks straight from its descriptor. A
// line ends at '\n' (not part of it) or at the end of the input; lines longer
// than a bound are reported as such, and their bytes dropped, without holding
// more than the bound in memory.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace geocvt {

class LineReader {
 public:
  enum class Result { line, tooLong, end, error };

  // Reads descriptor fd, which nothing else reads while this reader does.
  LineReader(int fd, std::size_t maxLine);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line into *line, valid until the next call. A read error ends the
  // input: error() then holds its errno.
  Result next(std::string_view* line);

  // Up to n bytes of the input's start, read if need be but not taken: what a
  // check of the input's kind looks at before the first line is read.
  std::string_view head(std::size_t n);

  int error() const { return m_error; }
  std::int64_t bytesRead() const { return m_bytesRead; }

 private:
  // Moves the unread rest to the front and reads more behind it; false at the
  // end of the input or on a read error.
  bool refill();

  int m_fd;
  std::size_t m_maxLine;
  std::vector<char> m_buffer;
  std::size_t m_begin = 0;  // the unread bytes are [m_begin, m_end)
  std::size_t m_end = 0;
  bool m_skipping = false;  // the current line is over the bound; its bytes are dropped
  bool m_atEnd = false;
  int m_error = 0;
  std::int64_t m_bytesRead = 0;
};

}  // namespace geocvt
