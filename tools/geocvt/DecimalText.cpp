#include "DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace geocvt {
namespace {

// Powers of ten up to 1e22, all exact doubles.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kIntegerPowers[] = {1,
                                            10,
                                            100,
                                            1000,
                                            10000,
                                            100000,
                                            1000000,
                                            10000000,
                                            100000000,
                                            1000000000,
                                            10000000000,
                                            100000000000,
                                            1000000000000,
                                            10000000000000,
                                            100000000000000,
                                            1000000000000000,
                                            10000000000000000,
                                            100000000000000000};
static_assert(std::size(kIntegerPowers) == kMaxDecimals + 1);

constexpr std::uint64_t kMaxExactInteger = std::uint64_t{1} << 53;
constexpr int kMaxDigits = 19;  // fewer than 20 digits fit 64 bits

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// "[-]digits[.digits]" whose digits, read as an integer, stay within 2^53 and
// whose decimals are at most 22: the integer and the power of ten are exact
// doubles, so their one correctly rounded quotient is the correctly rounded value
// of the text (Clinger 1990, "How to read floating point numbers accurately").
// false for any other text, which the full reader then takes.
bool readShortDecimal(const char* p, const char* end, double* value) {
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0;
  const char* integerStart = p;
  for (; p != end && isDigit(*p); ++p, ++count) {
    if (count == kMaxDigits) return false;
    digits = digits * 10 + static_cast<unsigned>(*p - '0');
  }
  if (p == integerStart) return false;
  int decimals = 0;
  if (p != end && *p == '.') {
    const char* fractionStart = ++p;
    for (; p != end && isDigit(*p); ++p, ++count) {
      if (count == kMaxDigits) return false;
      digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    decimals = static_cast<int>(p - fractionStart);
    if (decimals == 0) return false;
  }
  if (p != end || digits > kMaxExactInteger ||
      decimals >= static_cast<int>(std::size(kExactPowers)))
    return false;
  const double magnitude = static_cast<double>(digits) / kExactPowers[decimals];
  *value = negative ? -magnitude : magnitude;
  return true;
}

// Writes the decimal digits of value, exactly width of them (zeros in front).
char* writeDigits(char* out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return out + width;
}

}  // namespace

bool parseDecimal(std::string_view text, double* value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') ++first;
  if (readShortDecimal(first, last, value)) return true;
  const auto [end, ec] = std::from_chars(first, last, *value);
  return ec == std::errc() && end == last && std::isfinite(*value);
}

char* writeFixed(char* out, double value, int decimals) {
  // The scaled magnitude p = |value| * 10^decimals is rounded once, so it lies
  // within half an ulp of the exact product. Where p is below 2^52 (adding 2^52
  // then rounds it to its nearest integer n) and n lies closer than 0.5 - ulp(p)
  // to it, the exact product rounds to n as well, and n's digits are the
  // correctly rounded result. Ties and near-ties, large values and non-finite
  // ones go to std::to_chars.
  const double scaled = std::fabs(value) * kExactPowers[decimals];
  if (scaled < 0x1p52) {
    const double nearest = (scaled + 0x1p52) - 0x1p52;  // to nearest, ties to even
    if (std::fabs(scaled - nearest) < 0.5 - scaled * 0x1p-51) {
      if (std::signbit(value)) *out++ = '-';
      const auto n = static_cast<std::uint64_t>(nearest);
      const std::uint64_t unit = kIntegerPowers[decimals];
      out = std::to_chars(out, out + kMaxFixedChars, n / unit).ptr;
      if (decimals == 0) return out;
      *out++ = '.';
      return writeDigits(out, n % unit, decimals);
    }
  }
  const auto [end, ec] =
      std::to_chars(out, out + kMaxFixedChars, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? end : out;
}

}  // namespace geocvt
