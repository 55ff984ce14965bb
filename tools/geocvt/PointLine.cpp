#include "PointLine.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace geocvt {
namespace {

constexpr std::string_view kSeparators = " \t,\r\n";
constexpr int kMaxFields = 4;

bool parseNumber(std::string_view text, double* value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, *value);
  return ec == std::errc() && end == last && std::isfinite(*value);
}

}  // namespace

ParsedLine parsePointLine(std::string_view line) {
  ParsedLine result;
  if (const size_t hash = line.find('#'); hash != std::string_view::npos)
    line = line.substr(0, hash);

  std::string_view fields[kMaxFields];
  int count = 0;
  size_t pos = line.find_first_not_of(kSeparators);
  while (pos != std::string_view::npos) {
    const size_t end = line.find_first_of(kSeparators, pos);
    const std::string_view field =
        line.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (count == kMaxFields) {
      result.kind = ParsedLine::Kind::error;
      result.error = "too many fields (expected \"ID x y z\" or \"x y z\")";
      return result;
    }
    fields[count++] = field;
    pos = end == std::string_view::npos ? end : line.find_first_not_of(kSeparators, end);
  }
  if (count == 0) return result;
  if (count < 3) {
    result.kind = ParsedLine::Kind::error;
    result.error = "too few fields (expected \"ID x y z\" or \"x y z\")";
    return result;
  }
  const int first = count - 3;
  if (first == 1) result.point.id = fields[0];
  double* targets[3] = {&result.point.x, &result.point.y, &result.point.z};
  for (int i = 0; i < 3; ++i) {
    if (!parseNumber(fields[first + i], targets[i])) {
      result.kind = ParsedLine::Kind::error;
      result.error = "not a number: \"" + std::string(fields[first + i]) + "\"";
      return result;
    }
  }
  result.kind = ParsedLine::Kind::point;
  return result;
}

void appendPoint(std::string& out, std::string_view id, double x, double y, double z,
                 bool xyInDegrees) {
  // Room for the largest finite double in full: sign, 309 digits, the point and
  // the decimals.
  char buffer[std::numeric_limits<double>::max_exponent10 + 16 + 16];
  auto put = [&](double value, int decimals) {
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    out.append(buffer, ec == std::errc() ? end : buffer);
  };
  if (!id.empty()) {
    out += id;
    out += ' ';
  }
  const int planDecimals = xyInDegrees ? 10 : 4;
  put(x, planDecimals);
  out += ' ';
  put(y, planDecimals);
  out += ' ';
  put(z, 4);
  out += '\n';
}

}  // namespace geocvt
