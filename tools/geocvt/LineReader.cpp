/*
 * Hands out lines as views into one fixed buffer, which refill() compacts and tops up when no line
 * end is left in it. Since refilling moves the bytes, a view lasts only until the next call. An
 * overlong line is dropped piece by piece while m_skipping carries its state from one refill to
 * the next.
 */
#include "LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace geocvt {
namespace {

constexpr std::size_t kChunkBytes = 1 << 20;

}  // namespace

// next() keeps at most maxLine bytes before a refill, so at least one chunk is free: a read of
// zero bytes then means the end, not a full buffer.
LineReader::LineReader(int fd, std::size_t maxLine)
    : m_fd(fd), m_maxLine(maxLine), m_buffer(maxLine + kChunkBytes) {}

LineReader::Result LineReader::next(std::string_view* line) {
  std::size_t searched = m_begin;  // no '\n' in [m_begin, searched)
  for (;;) {
    const char* data = m_buffer.data();
    if (const void* found = std::memchr(data + searched, '\n', m_end - searched)) {
      const auto newline = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      *line = std::string_view(data + m_begin, newline - m_begin);
      m_begin = newline + 1;
      // The size counts too: a single read can bring in an overlong line complete with its '\n'.
      const bool tooLong = m_skipping || line->size() > m_maxLine;
      m_skipping = false;
      return tooLong ? Result::tooLong : Result::line;
    }
    if (m_end - m_begin > m_maxLine) m_skipping = true;
    if (m_skipping) m_begin = m_end;  // the line is over the bound: drop what it has so far
    const std::size_t kept = m_end - m_begin;
    if (!refill()) {
      if (m_error != 0) return Result::error;
      // The input ends inside a line: that is its last line.
      *line = std::string_view(data + m_begin, m_end - m_begin);
      m_begin = m_end;
      if (m_skipping) {
        m_skipping = false;
        return Result::tooLong;
      }
      // Input ending in '\n' leaves nothing here, so no extra empty line is reported.
      return line->empty() ? Result::end : Result::line;
    }
    searched = kept;  // refill() moved the kept bytes to the front
  }
}

std::string_view LineReader::head(std::size_t n) {
  // One read at most: a pipe may yield fewer than n bytes.
  if (m_bytesRead == 0) refill();
  return std::string_view(m_buffer.data() + m_begin, std::min(n, m_end - m_begin));
}

bool LineReader::refill() {
  if (m_atEnd || m_error != 0) return false;
  const std::size_t rest = m_end - m_begin;
  std::memmove(m_buffer.data(), m_buffer.data() + m_begin, rest);
  m_begin = 0;
  m_end = rest;
  for (;;) {
    const ssize_t got = ::read(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end);
    if (got > 0) {
      m_end += static_cast<std::size_t>(got);
      m_bytesRead += got;
      return true;
    }
    if (got == 0) {
      m_atEnd = true;
      return false;
    }
    if (errno != EINTR) {
      m_error = errno != 0 ? errno : EIO;
      return false;
    }
  }
}

}  // namespace geocvt
