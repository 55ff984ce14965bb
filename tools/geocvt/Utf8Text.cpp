/*
 * Walks text one UTF-8 sequence at a time. utf8Length judges the sequence at an index; its 0 makes
 * isUtf8 stop, while showable substitutes and goes on. isShowable compares against showable's
 * result, so the two cannot disagree.
 */
#include "Utf8Text.h"

namespace geocvt {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool isControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  const std::size_t n = b < 0x80             ? 1
                        : (b & 0xE0) == 0xC0 ? 2
                        : (b & 0xF0) == 0xE0 ? 3
                        : (b & 0xF8) == 0xF0 ? 4
                                             : 0;
  // Checked before the trailing bytes are read, so a sequence cut short by the end gives 0.
  if (n == 0 || i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char second = n > 1 ? byte(i + 1) : 0;
  // ED A0 80 has valid bit patterns but would decode to the surrogate U+D800, so it gives 0.
  if ((n == 2 && b < 0xC2) || (n == 3 && b == 0xE0 && second < 0xA0) ||
      (n == 3 && b == 0xED && second >= 0xA0) || (n == 4 && b == 0xF0 && second < 0x90) ||
      (n == 4 && (b > 0xF4 || (b == 0xF4 && second >= 0x90))))
    return 0;
  return n;
}

bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

bool isShowable(std::string_view text) {
  // A replacement turns one byte into three, so equality means none happened.
  return showable(text) == text;
}

std::string showable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    if (n == 0 || (n == 1 && isControl(static_cast<unsigned char>(text[i])))) {
      out += kReplacement;
      // Skipping just one byte keeps what follows: E2 82 41 becomes two U+FFFD, then A.
      ++i;
    } else {
      out += text.substr(i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace geocvt
