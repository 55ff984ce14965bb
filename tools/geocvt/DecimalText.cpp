#include "DecimalText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <utility>

namespace geocvt {
namespace {

// Powers of ten up to 1e22, all exact doubles.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr auto kIntegerPowers = [] {
  std::array<std::uint64_t, kMaxDecimals + 1> powers{};
  std::uint64_t power = 1;
  for (std::uint64_t& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

constexpr std::uint64_t kMaxExactInteger = std::uint64_t{1} << 53;
constexpr int kMaxDigits = 19;  // fewer than 20 digits fit 64 bits

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// How many of eight bytes, read little-endian, are ASCII digits before the
// first other byte. A byte's top bit marks it as no digit: above '9' (adding
// 0x46 reaches 0x80), below '0' (subtracting 0x30 wraps) or above 0x7F. Carries
// and borrows only run towards later bytes, so the first marked byte is exact.
int leadingDigits(std::uint64_t chunk) {
  const std::uint64_t marks =
      ((chunk + 0x4646464646464646) | (chunk - 0x3030303030303030) | chunk) & 0x8080808080808080;
  return marks == 0 ? 8 : std::countr_zero(marks) / 8;
}

// The value of eight digits read little-endian, combined in pairs, fours and
// eights by multiplications (Lemire, "fast_float", parse_eight_digits_unrolled).
std::uint64_t eightDigitsValue(std::uint64_t chunk) {
  constexpr std::uint64_t kMask = 0x000000FF000000FF;
  constexpr std::uint64_t kMul1 = 100 + (std::uint64_t{1000000} << 32);
  constexpr std::uint64_t kMul2 = 1 + (std::uint64_t{10000} << 32);
  chunk -= 0x3030303030303030;
  chunk = chunk * 10 + (chunk >> 8);
  return (((chunk & kMask) * kMul1) + (((chunk >> 16) & kMask) * kMul2)) >> 32;
}

// Takes the run of digits at *p into *digits and *count; false once there are
// more than kMaxDigits. Where eight bytes remain they are taken as one chunk:
// its n leading digits move to its end behind 8 - n zeros and are read at once.
inline bool readDigitRun(const char** p, const char* end, std::uint64_t* digits, int* count) {
  const char* at = *p;
  std::uint64_t value = *digits;
  int taken = *count;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - at >= 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, at, 8);
      const int n = leadingDigits(chunk);
      if (n == 0) break;
      taken += n;
      if (taken > kMaxDigits) return false;
      if (n < 8) chunk = (chunk << (8 * (8 - n))) | (0x3030303030303030 >> (8 * n));
      value = value * kIntegerPowers[n] + eightDigitsValue(chunk);
      at += n;
      if (n < 8) {  // the run ends inside this chunk
        *p = at;
        *digits = value;
        *count = taken;
        return true;
      }
    }
  }
  for (; at != end && isDigit(*at); ++at, ++taken) {
    if (taken == kMaxDigits) return false;
    value = value * 10 + static_cast<unsigned>(*at - '0');
  }
  *p = at;
  *digits = value;
  *count = taken;
  return true;
}

// "[-]digits[.digits]" at p whose digits, read as an integer, stay within 2^53
// and whose decimals are at most 22: the integer and the power of ten are exact
// doubles, so their one correctly rounded quotient is the correctly rounded value
// of the text (Clinger 1990, "How to read floating point numbers accurately").
// Returns the end of that text, or nullptr where the shortcut does not apply.
const char* readShortDecimal(const char* p, const char* end, double* value) {
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0;
  const char* integerStart = p;
  if (!readDigitRun(&p, end, &digits, &count) || p == integerStart) return nullptr;
  int decimals = 0;
  if (p != end && *p == '.') {
    const char* fractionStart = ++p;
    if (!readDigitRun(&p, end, &digits, &count)) return nullptr;
    decimals = static_cast<int>(p - fractionStart);
    if (decimals == 0) return nullptr;
  }
  if (digits > kMaxExactInteger || decimals >= static_cast<int>(std::size(kExactPowers)))
    return nullptr;
  const double magnitude = static_cast<double>(digits) / kExactPowers[decimals];
  *value = negative ? -magnitude : magnitude;
  return p;
}

// "00" to "99": the digits are written two at a time.
constexpr auto kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// Writes the last width decimal digits of value (zeros in front).
template <class Unsigned>
char* writeDigits(char* out, Unsigned value, int width) {
  char* const end = out + width;
  char* digit = end;
  for (; width >= 2; width -= 2, value /= 100) {
    digit -= 2;
    std::memcpy(digit, &kDigitPairs[2 * (value % 100)], 2);
  }
  if (width == 1) *--digit = static_cast<char>('0' + value % 10);
  return end;
}

// Writes the digits of value, in 32-bit arithmetic where it fits.
char* writeInteger(char* out, std::uint64_t value) {
  // floor(log10(value)) is t or t - 1 (Bit Twiddling Hacks, "IntegerLog10").
  const int t = (static_cast<int>(std::bit_width(value)) * 1233) >> 12;
  const int width = std::max(1, t + (value >= kIntegerPowers[t] ? 1 : 0));
  return value <= UINT32_MAX ? writeDigits(out, static_cast<std::uint32_t>(value), width)
                             : writeDigits(out, value, width);
}

// Writes n / 10^Decimals, the point and the Decimals digits of n % 10^Decimals,
// for n below 2^52; Decimals is a constant, so that the divisions become
// multiplications.
template <int Decimals>
char* writeScaled(char* out, std::uint64_t n) {
  constexpr std::uint64_t unit = kIntegerPowers[Decimals];
  const std::uint64_t integer = n / unit;
  out = writeInteger(out, integer);
  if constexpr (Decimals == 0) {
    return out;
  } else {
    *out++ = '.';
    const std::uint64_t fraction = n - integer * unit;
    if constexpr (unit <= UINT32_MAX)
      return writeDigits(out, static_cast<std::uint32_t>(fraction), Decimals);
    else
      return writeDigits(out, fraction, Decimals);
  }
}

template <int... Decimals>
constexpr auto scaledWriters(std::integer_sequence<int, Decimals...>) {
  return std::array{&writeScaled<Decimals>...};
}
constexpr auto kScaledWriters = scaledWriters(std::make_integer_sequence<int, kMaxDecimals + 1>{});

}  // namespace

std::size_t readExactDecimal(std::string_view text, double* value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const char* end = readShortDecimal(first, last, value);
  return end ? static_cast<std::size_t>(end - text.data()) : 0;
}

bool parseDecimal(std::string_view text, double* value) {
  if (!text.empty() && readExactDecimal(text, value) == text.size()) return true;
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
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
      return kScaledWriters[decimals](out, static_cast<std::uint64_t>(nearest));
    }
  }
  const auto [end, ec] =
      std::to_chars(out, out + kMaxFixedChars, value, std::chars_format::fixed, decimals);
  return ec == std::errc() ? end : out;
}

}  // namespace geocvt
