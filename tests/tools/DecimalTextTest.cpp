// geocvt's decimal reader and fixed-notation writer against the standard
// conversions they stand in for: std::from_chars (after one optional leading
// '+', finite values only) and std::to_chars in fixed notation, which rounds
// correctly as glibc's printf "%.Nf" does.
#include "DecimalText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace {

// What the point-line reader took before the shortcuts: std::from_chars on the
// whole field after one leading '+', finite results only.
bool referenceParse(std::string_view text, double* value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes no leading '+', so one is removed first. Only one: "+-1" then reads as -1,
  // while "++1" still begins with '+' and fails.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, *value);
  // Each condition refuses something different. ec catches fields without a number and values out
  // of range; end == last catches trailing text, as in "1e", where reading stops after the 1;
  // isfinite catches "inf" and "nan", which from_chars itself accepts.
  return ec == std::errc() && end == last && std::isfinite(*value);
}

std::string referenceFixed(double value, int decimals) {
  char buffer[geocvt::kMaxFixedChars];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // A buffer that is too small gives an empty string, which matches no written number and so shows
  // up as a disagreement.
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

std::string fixed(double value, int decimals) {
  char buffer[geocvt::kMaxFixedChars];
  // The returned value bounds the text, so the buffer needs no terminating null.
  return std::string(buffer, geocvt::writeFixed(buffer, value, decimals));
}

// Compares representations because == would take 0.0 and -0.0 for equal and a NaN for different
// from itself.
bool sameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares one field with the reference; an empty string when they agree.
std::string parseDisagreement(const std::string& text) {
  double ours = 0, theirs = 0;
  const bool ok = geocvt::parseDecimal(text, &ours);
  const bool referenceOk = referenceParse(text, &theirs);
  // Acceptance is compared before the values: when both readers refuse a field they agree,
  // whatever is left in ours and theirs.
  if (ok != referenceOk)
    return "\"" + text + "\": accepted " + std::to_string(ok) + ", reference " +
           std::to_string(referenceOk);
  if (ok && !sameBits(ours, theirs)) {
    char both[128];
    // Hexadecimal notation shows every bit of the fraction, so two values that differ only in the
    // last bit still print differently.
    std::snprintf(both, sizeof both, "%a against %a", ours, theirs);
    return "\"" + text + "\": " + both;
  }
  return {};
}

TEST(DecimalText, FieldsReadAsFromCharsReadsThem) {
  struct Case {
    const char* text;
    bool accepted;
    double value;  // where accepted; the bits must match, so -0.0 is not 0.0
    const char* source;
  };
  const Case cases[] = {
      {"0", true, 0.0, "hand"},
      {"-0", true, -0.0, "hand: negative zero keeps its sign"},
      {"-0.0000", true, -0.0, "hand"},
      {"+1e3", true, 1000, "hand: one leading '+' is dropped"},
      {"+-1", true, -1, "hand: the '+' is dropped, then \"-1\" reads"},
      {"++1", false, 0, "hand: only one '+'"},
      {"-+1", false, 0, "from_chars takes no '+' after '-'"},
      {"1E-2", true, 0.01, "hand"},
      {"2.5e+1", true, 25, "hand"},
      {"1e", false, 0, "from_chars stops before a bare 'e'"},
      {"1e+", false, 0, "from_chars stops before a bare 'e+'"},
      {"1.", true, 1, "from_chars takes a point without decimals"},
      {".5", true, 0.5, "from_chars takes a point without integer digits"},
      {".", false, 0, "no digits"},
      {"-", false, 0, "no digits"},
      {"", false, 0, "empty"},
      {"0x10", false, 0, "from_chars general format reads \"0\" and stops at 'x'"},
      {"1_000", false, 0, "trailing text"},
      {"12a", false, 0, "trailing text"},
      {"nan", false, 0, "finite values only"},
      {"-NaN", false, 0, "finite values only"},
      {"inf", false, 0, "finite values only"},
      {"-infinity", false, 0, "finite values only"},
      {"1e999", false, 0, "overflows"},
      {"-1e999", false, 0, "overflows"},
      {"114.1234567890", true, 114.1234567890, "hand: 1141234567890 / 1e10"},
      {"0.1", true, 0.1, "hand"},
      {"0.30000000000000004", true, 0.30000000000000004, "17 digits, above the shortcut"},
      {"9007199254740992", true, 9007199254740992.0, "hand: 2^53, the largest exact integer"},
      {"9007199254740993", true, 9007199254740992.0, "hand: 2^53 + 1 rounds to even, 2^53"},
      {"9007199254740995", true, 9007199254740996.0, "hand: 2^53 + 3 rounds to even, 2^53 + 4"},
      {"1234567890123456789", true, 1234567890123456789.0, "19 digits"},
      {"12345678901234567890", true, 12345678901234567890.0, "20 digits"},
      {"00000000000000000000001.5", true, 1.5, "leading zeros past 19 digits"},
      {"0.0000000000000000000001", true, 1e-22, "22 decimals"},
      {"0.00000000000000000000001", true, 1e-23, "23 decimals"},
      {"1.7976931348623157e308", true, 1.7976931348623157e308, "the largest double"},
      {"4.9406564584124654e-324", true, 4.9406564584124654e-324, "the smallest subnormal"},
      {"123456.78901234", true, 123456.78901234, "hand"},
      {"-447968.5978", true, -447968.5978, "hand"},
      {" 1", false, 0, "blanks are the line's separators, never part of a field"},
      {"1 ", false, 0, "blanks are the line's separators, never part of a field"},
      {"1,5", false, 0, "commas separate fields"},
  };
  for (const Case& c : cases) {
    // A value that no row expects, so a reader that accepts a field without storing its result
    // fails the comparison.
    double value = 12345;
    const bool accepted = geocvt::parseDecimal(c.text, &value);
    EXPECT_EQ(accepted, c.accepted) << "\"" << c.text << "\" (" << c.source << ")";
    if (accepted && c.accepted)
      EXPECT_TRUE(sameBits(value, c.value))
          << "\"" << c.text << "\" (" << c.source << "): " << value << " against " << c.value;
    // Checks the row against from_chars as well, so a wrong expectation in the table cannot pass
    // unnoticed.
    EXPECT_EQ(parseDisagreement(c.text), "") << c.source;
  }
}

TEST(DecimalText, RandomFieldsReadAsFromCharsReadsThem) {
  // The fixed seed gives the same fields on each run with the same standard library, so a reported
  // row number can be reproduced.
  std::mt19937_64 random(20261216);
  // Up to 22 digits, so that fields fall on both sides of the 19 digits that surely fit 64 bits.
  // form has four outcomes, of which 1 and 2 share the last branch below: about half the rows are
  // plain digit strings.
  std::uniform_int_distribution<int> digitCount(1, 22), pointAt(0, 22), digit(0, 9), form(0, 3);
  std::uniform_real_distribution<double> magnitude(-12, 12);
  int disagreements = 0;
  // Stops after ten disagreements, since a broken reader would otherwise report a great many rows.
  for (int i = 0; i < 300000 && disagreements < 10; ++i) {
    std::string text;
    const int shape = form(random);
    if (shape == 3) {
      // Digits among the bytes next to them in the character set and high bytes.
      static constexpr char kBytes[] = "0123456789./:-+eE\x00\xff\x80 ";
      // The bounds are inclusive and the array ends in a null of its own, so the last byte of the
      // list is at sizeof - 2. sizeof also counts past the null byte inside the list, where strlen
      // would stop.
      std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 2);
      const int length = digitCount(random);
      // The first half of the field takes indices modulo 10, which are the digits; the rest takes
      // any byte of the list. Of 7 bytes, 3 are digits and 4 are free, so the odd bytes tend to
      // turn up after a number has begun.
      for (int b = 0; b < length; ++b)
        text += kBytes[b < length / 2 ? pick(random) % 10 : pick(random)];
    } else if (shape == 0) {
      // A value as printf writes it, with 0 to 17 decimals.
      const double value = std::pow(10.0, magnitude(random)) * (i % 2 ? -1 : 1);
      char buffer[64];
      // The longest result is a sign, 13 digits, the point, 17 decimals and the null, 33
      // characters in all.
      std::snprintf(buffer, sizeof buffer, "%.*f", i % 18, value);
      text = buffer;
    } else {
      // Plain digit strings with a point somewhere, leading zeros included.
      if (i % 3 == 0) text += '-';
      const int count = digitCount(random), point = pointAt(random);
      for (int d = 0; d < count; ++d) {
        // The point goes in front of digit number point: 0 gives a field like ".5", and a position
        // at or beyond count leaves an integer.
        if (d == point) text += '.';
        text += static_cast<char>('0' + digit(random));
      }
      // Exponents run from -20 to 19 and carry no '+': row 7 gets "e-13", row 35 gets "e15".
      if (i % 7 == 0) text += "e" + std::to_string(i % 40 - 20);
    }
    const std::string problem = parseDisagreement(text);
    if (!problem.empty()) ++disagreements;
    EXPECT_EQ(problem, "") << "row " << i;
  }
}

TEST(DecimalText, ValuesAreWrittenAsToCharsWritesThem) {
  struct Case {
    double value;
    int decimals;
    const char* text;
    const char* source;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {0.00005, 4, "0.0001",
       "hand: the double nearest 5e-5 lies above it (5.00000000000000024e-5)"},
      {0.00015, 4, "0.0001",
       "hand: the double nearest 1.5e-4 lies below it (1.49999999999999987e-4)"},
      {0.03125, 4, "0.0312", "hand: 1/32 is an exact tie, to even"},
      {0.09375, 4, "0.0938", "hand: 3/32 is an exact tie, to even"},
      {0.125, 2, "0.12", "hand: exact tie, to even"},
      {0.375, 2, "0.38", "hand: exact tie, to even"},
      {0.5, 0, "0", "hand: exact tie, to even"},
      {1.5, 0, "2", "hand: exact tie, to even"},
      {2.5, 0, "2", "hand: exact tie, to even"},
      {-2.5, 0, "-2", "hand: exact tie, to even"},
      {-0.0, 4, "-0.0000", "hand: negative zero keeps its sign"},
      {-0.00004, 4, "-0.0000", "hand: a negative value rounding to zero keeps its sign"},
      {0.0, 10, "0.0000000000", "hand"},
      {116.12345678901, 10, "116.1234567890", "hand"},
      {447968.59776, 4, "447968.5978", "hand"},
      {4417571.24675, 4, "4417571.2467", "hand: 4417571.24675 is stored as 4417571.246749999..."},
      {180.0, 10, "180.0000000000", "hand"},
      {-179.99999999995, 10, "-180.0000000000", "hand: rounds up into the next integer"},
      {9.99995, 4, "10.0000", "hand: 9.99995 is stored as 9.999950000000000117..."},
      {450359962737.0494, 4, "450359962737.0494", "hand: stored as ...0493774, below 2^52 scaled"},
      {450359962737.0496, 4, "450359962737.0496", "hand: stored as ...0496216, above 2^52 scaled"},
      {4503599627370495.5, 0, "4503599627370496", "hand: 2^52 - 0.5 is a tie, to even"},
      {1e15, 4, "1000000000000000.0000", "hand"},
      {1e22, 4, "10000000000000000000000.0000", "hand: 1e22 is exact"},
      {5e-324, 4, "0.0000", "hand: the smallest subnormal"},
      {inf, 4, "inf", "to_chars"},
      {-inf, 4, "-inf", "to_chars"},
      {nan, 4, "nan", "to_chars"},
      {-nan, 4, "-nan", "to_chars"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixed(c.value, c.decimals), c.text)
        << c.value << " to " << c.decimals << " (" << c.source << ")";
    // The hand-written text and to_chars are checked separately, so a failure tells whether the
    // writer or the table's expectation is off.
    EXPECT_EQ(fixed(c.value, c.decimals), referenceFixed(c.value, c.decimals))
        << c.value << " to " << c.decimals << " (" << c.source << ")";
    // Infinities and NaNs are left out because their spelling in printf is not part of this
    // comparison.
    if (std::isfinite(c.value)) {
      char printed[400];
      std::snprintf(printed, sizeof printed, "%.*f", c.decimals, c.value);
      EXPECT_EQ(fixed(c.value, c.decimals), printed)
          << c.value << " to " << c.decimals << " (glibc printf)";
    }
  }
}

TEST(DecimalText, RandomValuesAreWrittenAsToCharsWritesThem) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-8, 16), unit(0, 1);
  std::uniform_int_distribution<std::uint64_t> bits;
  int disagreements = 0;
  for (int i = 0; i < 600000 && disagreements < 10; ++i) {
    // Two thirds of the rows use 10 or 4 decimals; the others take i modulo kMaxDecimals + 1,
    // which stays within the permitted range.
    const int decimals = i % 3 == 0 ? 10 : i % 3 == 1 ? 4 : i % (geocvt::kMaxDecimals + 1);
    double value;
    switch (i % 4) {
      case 0:  // any magnitude the output meets
        value = std::pow(10.0, exponent(random)) * (unit(random) < 0.5 ? -1 : 1);
        break;
      case 1: {  // next to a rounding tie: k + 1/2 units of the last decimal, nudged
        const double scale = std::pow(10.0, decimals);
        // With 4 decimals and a floor of 12 this is 12.5 / 10000 = 0.00125, halfway between 0.0012
        // and 0.0013. The quotient is the double nearest to that tie and often lies slightly to
        // one side of it, which decides the correct rounding.
        const double tie = (std::floor(unit(random) * 1e7) + 0.5) / scale;
        // Moves one representable step up or down. Rows 1, 5, 9 and 13 show the cycle: one step
        // down, one step up, then twice the tie itself, because the next line overwrites the step.
        value = std::nextafter(tie, (i / 4) % 2 ? 1e300 : -1e300);
        if ((i / 8) % 2) value = tie;
        break;
      }
      case 2: {  // any bit pattern
        const std::uint64_t b = bits(random);
        // Includes infinities, NaNs, subnormals and values with up to 309 digits before the point,
        // so kMaxFixedChars is put to the test too.
        std::memcpy(&value, &b, sizeof value);
        break;
      }
      default:  // dyadic values, whose ties are exact
        // A whole number divided by a power of two is stored exactly, so its ties are real: 5 / 8
        // = 0.625 to 2 decimals must go to the even 0.62. In this branch i % 20 is 3, 7, 11, 15 or
        // 19.
        value = std::ldexp(std::floor(unit(random) * 1e6), -static_cast<int>(i % 20));
    }
    const std::string ours = fixed(value, decimals), theirs = referenceFixed(value, decimals);
    if (ours != theirs) ++disagreements;
    // hexfloat prints the value exactly, so a failing row can be copied into the table above
    // without loss.
    EXPECT_EQ(ours, theirs) << "row " << i << ": " << std::hexfloat << value << " to " << decimals;
  }
}

}  // namespace
