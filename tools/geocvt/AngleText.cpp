#include "AngleText.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "DecimalText.h"
#include "geocvt/AngleConversions.h"

namespace geocvt {
namespace {

constexpr double kMinutesPerDegree = 60;
constexpr double kSecondsPerDegree = 3600;
// Seconds are written to six decimals: an angle is held as a whole number of
// micro-arc-seconds, so rounding carries into minutes and degrees by itself.
constexpr std::int64_t kMicroSecondsPerSecond = 1000000;
constexpr std::int64_t kMicroSecondsPerMinute = 60 * kMicroSecondsPerSecond;
constexpr std::int64_t kMicroSecondsPerDegree = 60 * kMicroSecondsPerMinute;
// Beyond this the whole number of micro-arc-seconds leaves the int64 range.
constexpr double kLargestSexagesimal = 2.5e9;

constexpr int kDecimalPlaces = 10;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Consumes prefix from *text when it starts with it.
bool take(std::string_view* text, std::string_view prefix) {
  if (text->substr(0, prefix.size()) != prefix) return false;
  text->remove_prefix(prefix.size());
  return true;
}

template <std::size_t N>
bool takeAny(std::string_view* text, const std::string_view (&marks)[N]) {
  for (const std::string_view mark : marks)
    if (take(text, mark)) return true;
  return false;
}

void skipBlanks(std::string_view* text) {
  while (!text->empty() && (text->front() == ' ' || text->front() == '\t')) text->remove_prefix(1);
}

// Reads an unsigned decimal at the start of *text ("58", "58.29", ".5").
bool takeNumber(std::string_view* text, double* value) {
  std::size_t n = 0;
  while (n < text->size() && (isDigit((*text)[n]) || (*text)[n] == '.')) ++n;
  if (n == 0 || !parseDecimal(text->substr(0, n), value)) return false;
  text->remove_prefix(n);
  return true;
}

// +1 or -1 for a hemisphere letter of the axis (capitals only: a small s is
// the seconds mark), 0 for anything else.
int hemisphereSign(char c, AngleAxis axis) {
  if (axis == AngleAxis::longitude) return c == 'E' ? 1 : c == 'W' ? -1 : 0;
  return c == 'N' ? 1 : c == 'S' ? -1 : 0;
}

bool readSexagesimal(std::string_view text, AngleAxis axis, double* degrees) {
  static constexpr std::string_view kDegreeMarks[] = {"\u00b0", "\u00ba", "d", ":"};
  static constexpr std::string_view kMinuteMarks[] = {"\u2032", "'", "m", ":"};
  static constexpr std::string_view kSecondMarks[] = {"\u2033", "''", "\"", "s"};
  skipBlanks(&text);
  int sign = 0;  // 0: none given yet
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    sign = text.front() == '-' ? -1 : 1;
    text.remove_prefix(1);
  } else if (!text.empty() && hemisphereSign(text.front(), axis) != 0) {
    sign = hemisphereSign(text.front(), axis);
    text.remove_prefix(1);
    skipBlanks(&text);
  }
  double parts[3] = {};
  int count = 0;
  const std::string_view* marks[] = {kDegreeMarks, kMinuteMarks, kSecondMarks};
  const std::size_t markCounts[] = {std::size(kDegreeMarks), std::size(kMinuteMarks),
                                    std::size(kSecondMarks)};
  while (count < 3) {
    skipBlanks(&text);
    if (!takeNumber(&text, &parts[count])) break;
    skipBlanks(&text);
    bool marked = false;
    for (std::size_t k = 0; k < markCounts[count] && !marked; ++k)
      marked = take(&text, marks[count][k]);
    ++count;
    if (!marked) break;  // an unmarked part is the last
  }
  if (count == 0) return false;
  skipBlanks(&text);
  if (!text.empty() && hemisphereSign(text.front(), axis) != 0) {
    if (sign != 0) return false;  // a sign and a letter, or two letters
    sign = hemisphereSign(text.front(), axis);
    text.remove_prefix(1);
    skipBlanks(&text);
  }
  if (!text.empty()) return false;
  // Only the last part may carry decimals; minutes and seconds stay below 60.
  for (int i = 0; i + 1 < count; ++i)
    if (parts[i] != std::trunc(parts[i])) return false;
  for (int i = 1; i < count; ++i)
    if (!(parts[i] < 60)) return false;
  const double value = parts[0] + parts[1] / kMinutesPerDegree + parts[2] / kSecondsPerDegree;
  *degrees = sign < 0 ? -value : value;
  return std::isfinite(*degrees);
}

// Packed d.mmss: the two digits after the point are minutes, the next two whole
// seconds; neither may reach 60. The value is the library's DMSToDegree of the
// number, to the last bit.
bool readPacked(std::string_view text, double* degrees) {
  double packed = 0;
  if (!parseDecimal(text, &packed)) return false;
  const std::size_t point = text.find('.');
  if (point != std::string_view::npos) {
    char digits[4] = {'0', '0', '0', '0'};
    for (std::size_t i = 0; i < 4 && point + 1 + i < text.size() && isDigit(text[point + 1 + i]);
         ++i)
      digits[i] = text[point + 1 + i];
    const int minutes = (digits[0] - '0') * 10 + (digits[1] - '0');
    const int seconds = (digits[2] - '0') * 10 + (digits[3] - '0');
    if (minutes >= 60 || seconds >= 60) return false;
  }
  *degrees = DMSToDegree(packed);
  return true;
}

}  // namespace

std::optional<AngleFormat> angleFormatNamed(std::string_view name) {
  if (name == "decimal") return AngleFormat::decimal;
  if (name == "packed") return AngleFormat::packed;
  if (name == "dms") return AngleFormat::dms;
  return std::nullopt;
}

bool readAngle(std::string_view text, AngleFormat format, AngleAxis axis, double* degrees) {
  switch (format) {
    case AngleFormat::decimal:
      return parseDecimal(text, degrees);
    case AngleFormat::packed:
      return readPacked(text, degrees);
    case AngleFormat::dms:
      return readSexagesimal(text, axis, degrees);
  }
  return false;
}

char* writeAngle(char* out, double degrees, AngleFormat format, AngleAxis axis) {
  if (format == AngleFormat::decimal || !(std::fabs(degrees) < kLargestSexagesimal))
    return writeFixed(out, degrees, kDecimalPlaces);
  const auto total = static_cast<std::int64_t>(
      std::llround(std::fabs(degrees) * static_cast<double>(kMicroSecondsPerDegree)));
  const bool negative = degrees < 0 && total != 0;
  const std::int64_t whole = total / kMicroSecondsPerDegree;
  const auto minutes = static_cast<int>(total % kMicroSecondsPerDegree / kMicroSecondsPerMinute);
  const std::int64_t micro = total % kMicroSecondsPerMinute;
  const auto seconds = static_cast<int>(micro / kMicroSecondsPerSecond);
  const auto fraction = static_cast<long>(micro % kMicroSecondsPerSecond);
  int written = 0;
  if (format == AngleFormat::packed) {
    written = std::snprintf(out, kMaxAngleChars, "%s%lld.%02d%02d%06ld", negative ? "-" : "",
                            static_cast<long long>(whole), minutes, seconds, fraction);
  } else {
    const char* hemisphere =
        axis == AngleAxis::longitude ? (negative ? "W" : "E") : (negative ? "S" : "N");
    written = std::snprintf(out, kMaxAngleChars, "%lld\u00b0%02d'%02d.%06ld\"%s",
                            static_cast<long long>(whole), minutes, seconds, fraction, hemisphere);
  }
  return out + written;
}

}  // namespace geocvt
