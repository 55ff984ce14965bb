/*
 * Checks how numbers become the text of dialog fields and how that text is read back. Two tables
 * drive the main tests, one for formatting and one for strict parsing, and each row carries a note
 * that is printed when it fails. Strict parsing answers with no value for text it refuses, whereas
 * leadingNumber accepts any text and falls back to 0. Fixed notation, which comes from a platform
 * header, is covered at the end.
 */
#include "ui/NumberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/WinFormat.h"

using namespace qageocvt::ui;
using qageocvt::formatFixed;

namespace {

// The source field tells how the expected text was worked out, so that a failure can be judged
// without the code under test.
struct FormatCase {
  double value;
  const char* shown;
  const char* source;
};

constexpr FormatCase kFormatCases[] = {
    {500000, "500000", "hand: UTM false easting, integral values show no point"},
    {0.9996, "0.9996", "hand: UTM scale, no trailing zeros"},
    {6356752.314245179, "6356752.31424518",
     "hand: WGS84 b cut to 15 significant digits, last one rounded up"},
    {0.0033528106647474805, "0.00335281066474748",
     "hand: WGS84 flattening, 15 significant digits after the zeros"},
    {0, "0", "hand"},
    {-117, "-117", "hand"},
    {1e-20, "1e-020", "hand: exponent form, three digits"},
    {1.5e20, "1.5e+020", "hand: exponent form is shorter above 15 digits"},
    {123456789012345.0, "123456789012345", "hand: 15 digits still fixed"},
    {0.0001, "0.0001", "hand: fixed down to 1e-4"},
    {0.00001, "1e-005", "hand: exponent below 1e-4"},
    {4000000050, "4000000050", "hand: packed Lambert parallels 40 and 50, ten digits stay fixed"},
};

TEST(NumberText, ShowsFifteenSignificantDigitsInTheShorterForm) {
  // The limit counts significant digits, not decimals: 6356752.314245179 has seven digits before
  // the point, which leaves eight after it, hence 6356752.31424518.
  for (const FormatCase& c : kFormatCases)
    EXPECT_EQ(formatFieldDouble(c.value), c.shown) << c.value << " (" << c.source << ")";
  EXPECT_EQ(formatFieldInt(-42), "-42");
}

// An empty value means that the text must be refused, which is different from reading it as 0.
struct ParseCase {
  const char* text;
  std::optional<double> value;
  const char* why;
};

// A zero counts only if its text starts with the digit 0. So ".5" is read but ".0" is refused, and
// "-3" is read but "-0" is refused.
const ParseCase kParseCases[] = {
    {"12.5", 12.5, "plain"},
    {"  12.5\t ", 12.5, "blanks around"},
    {"-3", -3.0, "sign"},
    {"+3", 3.0, "plus sign"},
    {"1e3", 1000.0, "exponent"},
    {"1.5E+002", 150.0, "three-digit exponent"},
    {".5", 0.5, "leading point"},
    {"0", 0.0, "zero starting with 0"},
    {"0.000", 0.0, "zero starting with 0"},
    {"-0", std::nullopt, "zero not starting with the digit 0"},
    {".0", std::nullopt, "zero not starting with the digit 0"},
    {"", std::nullopt, "empty"},
    {"   ", std::nullopt, "blanks only"},
    {"abc", std::nullopt, "no number"},
    {"12abc", std::nullopt, "trailing text"},
    {"1 2", std::nullopt, "two numbers"},
    {"1,5", std::nullopt, "comma"},
    {"--3", std::nullopt, "two signs"},
    {"+-3", std::nullopt, "two signs"},
    {"inf", std::nullopt, "not finite"},
    {"nan", std::nullopt, "not finite"},
    {"1e999", std::nullopt, "overflows to infinity"},
    {"0x10", std::nullopt, "hexadecimal"},
};

TEST(NumberText, ReadsBlanksAroundOneNumberAndNothingElse) {
  for (const ParseCase& c : kParseCases)
    EXPECT_EQ(parseFieldDouble(c.text), c.value) << '"' << c.text << "\" (" << c.why << ")";
}

TEST(NumberText, ReadsIntegersStrictly) {
  EXPECT_EQ(parseFieldInt(" 42 "), 42);
  EXPECT_EQ(parseFieldInt("-7"), -7);
  EXPECT_EQ(parseFieldInt("+7"), 7);
  EXPECT_EQ(parseFieldInt("0"), 0);
  EXPECT_EQ(parseFieldInt("-0"), std::nullopt) << "zero must start with the digit 0";
  EXPECT_EQ(parseFieldInt("4.5"), std::nullopt);
  EXPECT_EQ(parseFieldInt("1e2"), std::nullopt);
  EXPECT_EQ(parseFieldInt("x"), std::nullopt);
  EXPECT_EQ(parseFieldInt(""), std::nullopt);
  EXPECT_EQ(parseFieldInt("--1"), std::nullopt);
  EXPECT_EQ(parseFieldInt("2147483648"), std::nullopt) << "beyond int";
  // The lowest int is still accepted, though its positive counterpart is one too large. It is
  // written as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(parseFieldInt("-2147483648"), -2147483647 - 1);
}

// Nothing is refused here: reading stops at the first character that cannot continue the number,
// so "-1e2x" gives -100, and text without a number gives 0.
TEST(NumberText, LeadingNumberReadsAsAtofDoes) {
  EXPECT_EQ(leadingNumber("30.3000"), 30.3);
  EXPECT_EQ(leadingNumber("  12.5abc"), 12.5);
  EXPECT_EQ(leadingNumber(""), 0.0);
  EXPECT_EQ(leadingNumber("abc"), 0.0);
  EXPECT_EQ(leadingNumber("-1e2x"), -100.0);
}

TEST(NumberText, FixedNotation) {
  // The second argument is the number of decimals; short values are padded with zeros up to it and
  // longer ones are rounded.
  EXPECT_EQ(formatFixed(30.5, 9), "30.500000000");
  EXPECT_EQ(formatFixed(57.29577951308232, 9), "57.295779513");
  EXPECT_EQ(formatFixed(117, 9), "117.000000000");
  EXPECT_EQ(formatFixed(-0.5, 9), "-0.500000000");
}

}  // namespace
