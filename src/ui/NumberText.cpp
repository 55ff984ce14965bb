/*
 * Turns numbers into field text and back. Reading goes in stages: skip blanks, take a sign, let
 * from_chars take the longest number, then look at what is left. parseLeading serves both the
 * strict parseFieldDouble, which refuses any leftover but blanks, and the lenient leadingNumber,
 * which ignores it. parseFieldInt follows the same stages for integers.
 */
#include "ui/NumberText.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "platform/WinFormat.h"

namespace qageocvt::ui {
namespace {

constexpr int kShownSignificantDigits = 15;

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view skipBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  return text;
}

struct LeadingParse {
  double value = 0;
  std::size_t used = 0;  // characters taken, 0 when there is no number
};

// A decimal number with an optional sign at the start of text.
LeadingParse parseLeading(std::string_view text) {
  // The sign is taken by hand because from_chars does not accept a leading plus.
  std::size_t signLength = 0;
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    signLength = 1;
  }
  const std::string_view body = text.substr(signLength);
  // Only digits or a point may start the number: from_chars would also take
  // "inf" and "nan", which no field holds.
  if (body.empty() ||
      !(std::isdigit(static_cast<unsigned char>(body.front())) || body.front() == '.'))
    return {};
  double value = 0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (error == std::errc::invalid_argument) return {};
  // from_chars leaves value unchanged in this case, so the text is parsed once more just to tell
  // the two kinds apart: 1e999 comes out above 1, 1e-999 below. The copy supplies the terminator
  // that strtod needs.
  if (error == std::errc::result_out_of_range) {
    // Like strtod: huge values become infinite, tiny ones zero.
    const bool tiny =
        std::abs(std::strtod(std::string(body.substr(0, end - body.data())).c_str(), nullptr)) < 1;
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  // The sign counts as used: "-2.5 m" gives -2.5 with 4 characters taken.
  return {negative ? -value : value, signLength + static_cast<std::size_t>(end - body.data())};
}

}  // namespace

std::string formatFieldDouble(double value) {
  return formatGeneral(value, kShownSignificantDigits);
}

std::string formatFieldInt(int value) {
  return std::to_string(value);
}

std::optional<double> parseFieldDouble(std::string_view text) {
  text = skipBlanks(text);
  const char first = text.empty() ? '\0' : text.front();
  const LeadingParse parsed = parseLeading(text);
  if (parsed.used == 0) return std::nullopt;
  // This also refuses an underflow such as "1e-999", whose value is zero though its first
  // character is 1; ".5" passes.
  if (parsed.value == 0 && first != '0') return std::nullopt;
  if (!std::isfinite(parsed.value)) return std::nullopt;
  // "12 " passes, "12 m" does not.
  if (!skipBlanks(text.substr(parsed.used)).empty()) return std::nullopt;
  return parsed.value;
}

std::optional<int> parseFieldInt(std::string_view text) {
  text = skipBlanks(text);
  const char first = text.empty() ? '\0' : text.front();
  const std::size_t signLength = (first == '+' || first == '-') ? 1 : 0;
  const std::string_view body = text.substr(signLength);
  // The digit test keeps out "+-5", since from_chars itself would take the second sign.
  if (body.empty() || !std::isdigit(static_cast<unsigned char>(body.front()))) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (error != std::errc{} || end == body.data()) return std::nullopt;
  // The sign is applied in the wider type before the range check, so -2147483648 is accepted while
  // 2147483648 is refused.
  if (first == '-') value = -value;
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return std::nullopt;
  if (value == 0 && first != '0') return std::nullopt;
  const std::size_t used = signLength + static_cast<std::size_t>(end - body.data());
  // For "1.5" the integer parse stops at the point, and the leftover ".5" refuses the text.
  if (!skipBlanks(text.substr(used)).empty()) return std::nullopt;
  return static_cast<int>(value);
}

// Trailing text does not matter: "12.5 m" gives 12.5. Unlike the field readers, it lets an
// overflowing number through as infinity.
double leadingNumber(std::string_view text) {
  const LeadingParse parsed = parseLeading(skipBlanks(text));
  return parsed.value;
}

}  // namespace qageocvt::ui
