// A growing byte buffer written through a pointer: room for the most a piece
// can take is asked for first, then the piece is written and the end given
// back. Rows of a point table are many and short, and this keeps their
// assembly to plain stores.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace geocvt {

class TextBuffer {
 public:
  // Where up to n bytes may be written next.
  char* room(std::size_t n) {
    if (m_size + n > m_bytes.size()) m_bytes.resize(std::max(2 * m_bytes.size(), m_size + n));
    return m_bytes.data() + m_size;
  }
  // Takes what was written up to end (within the last room()).
  void advance(const char* end) { m_size = static_cast<std::size_t>(end - m_bytes.data()); }

  void append(std::string_view text) {
    char* at = room(text.size());
    std::memcpy(at, text.data(), text.size());
    m_size += text.size();
  }

  std::size_t size() const { return m_size; }
  const char* data() const { return m_bytes.data(); }
  std::string_view view() const { return {m_bytes.data(), m_size}; }
  void clear() { m_size = 0; }

 private:
  std::vector<char> m_bytes;
  std::size_t m_size = 0;
};

// Copies n bytes to out and returns the end: short pieces (separators, IDs)
// without a call.
inline char* copyText(char* out, const char* text, std::size_t n) {
  if (n > 16) return static_cast<char*>(std::memcpy(out, text, n)) + n;
  for (std::size_t i = 0; i < n; ++i) out[i] = text[i];
  return out + n;
}

}  // namespace geocvt
