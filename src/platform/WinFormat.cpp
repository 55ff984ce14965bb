#include "platform/WinFormat.h"

#include <charconv>
#include <limits>

namespace qageocvt {
namespace {

// Room for any of the three notations apart from the requested digits: a sign,
// the 309 integer digits of the largest double, the point and an exponent.
constexpr std::size_t kRoomBesideDigits = std::numeric_limits<double>::max_exponent10 + 8;

std::string toChars(double value, std::chars_format notation, int digits) {
  std::string text(kRoomBesideDigits + static_cast<std::size_t>(digits), '\0');
  const auto result =
      std::to_chars(text.data(), text.data() + text.size(), value, notation, digits);
  text.resize(static_cast<std::size_t>(result.ptr - text.data()));
  return text;
}

// to_chars writes at least two exponent digits ("e+02"); the library writes three.
std::string widenExponent(std::string number) {
  const std::size_t e = number.find('e');
  if (e != std::string::npos && number.size() - e == 4) number.insert(e + 2, 1, '0');
  return number;
}

}  // namespace

std::string formatFixed(double value, int decimals) {
  return toChars(value, std::chars_format::fixed, decimals);
}

std::string formatExponent(double value, int decimals) {
  return widenExponent(toChars(value, std::chars_format::scientific, decimals));
}

std::string formatGeneral(double value, int significant) {
  return widenExponent(toChars(value, std::chars_format::general, significant));
}

}  // namespace qageocvt
