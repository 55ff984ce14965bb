/*
 * Compares the text of the number formatters, character by character, with stored printf output
 * whose exponents have at least three digits. One table pairs a printf format with a call to the
 * typed formatter that stands for it, and a second table gives a value with its expected text for
 * each of those columns. The main test crosses the two tables, so the position of a text in its
 * row decides which formatter it is checked against. Integers, exponent width and formats without
 * decimals have small tests of their own.
 */
#include "platform/WinFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <limits>
#include <string>
#include <vector>

using qageocvt::formatExponent;
using qageocvt::formatFixed;
using qageocvt::formatGeneral;

namespace {

// The exact decimal value of the largest double (Python: int(sys.float_info.max)).
const std::string kMaxDigits =
    "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558"
    "632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245"
    "490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168"
    "738177180919299881250404026184124858368";

// Every number format the library writes into its files, information lines, dialog
// fields and listings, by the printf format it had.
struct NumberColumn {
  // Used just to label a failed comparison; the text under test comes from write, so the two must
  // be kept in step by hand.
  const char* format;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  std::string (*write)(double);
};
// The order here is the order of the texts in NumberRow::expected. A column added, removed or
// moved needs the same change in each row of numberRows(), or values are compared with the text of
// another format.
const NumberColumn kNumberColumns[] = {
    // Lambert standard parallels in coordinate-system files.
    {"%.3lf", [](double v) { return formatFixed(v, 3); }},
    // Coordinate-system files, control-point heights, height residuals, the
    // calculator's information lines and the diagnostic listings (%lf, %f).
    {"%.6lf", [](double v) { return formatFixed(v, 6); }},
    // Seven-parameter residuals, the dialog profile's angles.
    {"%.9lf", [](double v) { return formatFixed(v, 9); }},
    // Control-point plane coordinates.
    {"%.10lf", [](double v) { return formatFixed(v, 10); }},
    // Scale factor and Lambert flattening in coordinate-system files.
    {"%.15lf", [](double v) { return formatFixed(v, 15); }},
    // Rotations and scale in the calculator's information line.
    {"%.9e", [](double v) { return formatExponent(v, 9); }},
    // Seven-parameter files.
    {"%.15e", [](double v) { return formatExponent(v, 15); }},
    // Dialog number fields.
    {"%.15g", [](double v) { return formatGeneral(v, 15); }},
};
// Taken from the table, so the arrays in the rows and the loop in the test grow with it. A row
// left with too few texts still compiles: the language fills the rest with empty strings, and the
// comparison then fails.
constexpr std::size_t kColumnCount = std::size(kNumberColumns);

// One value and its texts, where expected[c] belongs to kNumberColumns[c].
struct NumberRow {
  // Describes the value in a failure message, since many inputs print alike at low precision.
  const char* what;
  double value;
  std::array<std::string, kColumnCount> expected;
};

// Expected texts: glibc 2.36 printf with two-digit exponents widened to three,
// as the library wrote them before its formatters were typed; the finite rows
// agree with Python 3.11's %-formatting, which also rounds the exact binary value
// half to even. glibc writes a NaN with its sign bit ("-nan").
std::vector<NumberRow> numberRows() {
  // The positive NaN is expected as "nan"; its negation in a later row flips the sign bit and must
  // give "-nan". The two rows together show that the sign is taken from the bit and not from a
  // comparison with zero, which is false for a NaN.
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The tie rows use sums of powers of two, which a double holds exactly, so the digit to drop is
  // a true half: 0.0625 is 62.5 thousandths and goes to the even 62, 0.1875 is 187.5 and goes to
  // 188. Other values are rounded from what the double really holds: 1e23 is stored as
  // 99999999999999991611392, so nine exponent decimals carry up to 1.000000000e+023, while fifteen
  // keep 9.999999999999999e+022. The last column turns to exponent form below 1e-4 or from 1e15
  // on, so 0.0009765625 could still be plain but 7e-6 becomes 7e-006.
  return {
      {"zero",
       0.0,
       {"0.000", "0.000000", "0.000000000", "0.0000000000", "0.000000000000000", "0.000000000e+000",
        "0.000000000000000e+000", "0"}},
      {"negative zero",
       -0.0,
       {"-0.000", "-0.000000", "-0.000000000", "-0.0000000000", "-0.000000000000000",
        "-0.000000000e+000", "-0.000000000000000e+000", "-0"}},
      {"-1.5",
       -1.5,
       {"-1.500", "-1.500000", "-1.500000000", "-1.5000000000", "-1.500000000000000",
        "-1.500000000e+000", "-1.500000000000000e+000", "-1.5"}},
      {"0.1 (not exact in binary)",
       0.1,
       {"0.100", "0.100000", "0.100000000", "0.1000000000", "0.100000000000000", "1.000000000e-001",
        "1.000000000000000e-001", "0.1"}},
      {"1/3",
       1.0 / 3,
       {"0.333", "0.333333", "0.333333333", "0.3333333333", "0.333333333333333", "3.333333333e-001",
        "3.333333333333333e-001", "0.333333333333333"}},
      {"WGS84 semi-minor axis",
       6356752.314245179,
       {"6356752.314", "6356752.314245", "6356752.314245179", "6356752.3142451793",
        "6356752.314245179295540", "6.356752314e+006", "6.356752314245179e+006",
        "6356752.31424518"}},
      {"180/pi",
       57.29577951308232,
       {"57.296", "57.295780", "57.295779513", "57.2957795131", "57.295779513082323",
        "5.729577951e+001", "5.729577951308232e+001", "57.2957795130823"}},
      {"UTM false easting",
       500000,
       {"500000.000", "500000.000000", "500000.000000000", "500000.0000000000",
        "500000.000000000000000", "5.000000000e+005", "5.000000000000000e+005", "500000"}},
      {"UTM scale",
       0.9996,
       {"1.000", "0.999600", "0.999600000", "0.9996000000", "0.999600000000000", "9.996000000e-001",
        "9.996000000000000e-001", "0.9996"}},
      {"7e-6",
       7e-6,
       {"0.000", "0.000007", "0.000007000", "0.0000070000", "0.000007000000000", "7.000000000e-006",
        "7.000000000000000e-006", "7e-006"}},
      {"-2.5e-7",
       -2.5e-7,
       {"-0.000", "-0.000000", "-0.000000250", "-0.0000002500", "-0.000000250000000",
        "-2.500000000e-007", "-2.500000000000000e-007", "-2.5e-007"}},
      {"1e15",
       1e15,
       {"1000000000000000.000", "1000000000000000.000000", "1000000000000000.000000000",
        "1000000000000000.0000000000", "1000000000000000.000000000000000", "1.000000000e+015",
        "1.000000000000000e+015", "1e+015"}},
      {"1e23 (held below)",
       1e23,
       {"99999999999999991611392.000", "99999999999999991611392.000000",
        "99999999999999991611392.000000000", "99999999999999991611392.0000000000",
        "99999999999999991611392.000000000000000", "1.000000000e+023", "9.999999999999999e+022",
        "1e+023"}},
      {"rounding carries into the integer part",
       9.9999996,
       {"10.000", "10.000000", "9.999999600", "9.9999996000", "9.999999600000001",
        "9.999999600e+000", "9.999999600000001e+000", "9.9999996"}},
      {"rounding carries into the exponent",
       9.99999999996e9,
       {"9999999999.960", "9999999999.959999", "9999999999.959999084", "9999999999.9599990845",
        "9999999999.959999084472656", "1.000000000e+010", "9.999999999959999e+009",
        "9999999999.96"}},
      {"tie 1/16 at 3 decimals: half to even, down",
       0.0625,
       {"0.062", "0.062500", "0.062500000", "0.0625000000", "0.062500000000000", "6.250000000e-002",
        "6.250000000000000e-002", "0.0625"}},
      {"tie 3/16 at 3 decimals: half to even, up",
       0.1875,
       {"0.188", "0.187500", "0.187500000", "0.1875000000", "0.187500000000000", "1.875000000e-001",
        "1.875000000000000e-001", "0.1875"}},
      {"tie 2^-7 at 6 decimals: down",
       0.0078125,
       {"0.008", "0.007812", "0.007812500", "0.0078125000", "0.007812500000000", "7.812500000e-003",
        "7.812500000000000e-003", "0.0078125"}},
      {"tie 3 * 2^-7 at 6 decimals: up",
       0.0234375,
       {"0.023", "0.023438", "0.023437500", "0.0234375000", "0.023437500000000", "2.343750000e-002",
        "2.343750000000000e-002", "0.0234375"}},
      {"tie 2^-10 at 9 decimals",
       0.0009765625,
       {"0.001", "0.000977", "0.000976562", "0.0009765625", "0.000976562500000", "9.765625000e-004",
        "9.765625000000000e-004", "0.0009765625"}},
      {"tie 2^-11 at 10 decimals",
       0.00048828125,
       {"0.000", "0.000488", "0.000488281", "0.0004882812", "0.000488281250000", "4.882812500e-004",
        "4.882812500000000e-004", "0.00048828125"}},
      {"tie 1 + 2^-16 at 15 decimals",
       1.0000152587890625,
       {"1.000", "1.000015", "1.000015259", "1.0000152588", "1.000015258789062", "1.000015259e+000",
        "1.000015258789062e+000", "1.00001525878906"}},
      {"tie 2^-15 at 9 exponent decimals",
       3.0517578125e-5,
       {"0.000", "0.000031", "0.000030518", "0.0000305176", "0.000030517578125", "3.051757812e-005",
        "3.051757812500000e-005", "3.0517578125e-005"}},
      {"tie 2^-24 at 15 exponent decimals",
       5.9604644775390625e-8,
       {"0.000", "0.000000", "0.000000060", "0.0000000596", "0.000000059604645", "5.960464478e-008",
        "5.960464477539062e-008", "5.96046447753906e-008"}},
      {"tie 2^-22 at 15 significant digits",
       2.384185791015625e-7,
       {"0.000", "0.000000", "0.000000238", "0.0000002384", "0.000000238418579", "2.384185791e-007",
        "2.384185791015625e-007", "2.38418579101562e-007"}},
      {"DBL_MAX",
       std::numeric_limits<double>::max(),
       {kMaxDigits + ".000", kMaxDigits + ".000000", kMaxDigits + ".000000000",
        kMaxDigits + ".0000000000", kMaxDigits + ".000000000000000", "1.797693135e+308",
        "1.797693134862316e+308", "1.79769313486232e+308"}},
      {"DBL_MIN (smallest normal)",
       std::numeric_limits<double>::min(),
       {"0.000", "0.000000", "0.000000000", "0.0000000000", "0.000000000000000", "2.225073859e-308",
        "2.225073858507201e-308", "2.2250738585072e-308"}},
      {"largest subnormal",
       2.2250738585072009e-308,
       {"0.000", "0.000000", "0.000000000", "0.0000000000", "0.000000000000000", "2.225073859e-308",
        "2.225073858507201e-308", "2.2250738585072e-308"}},
      {"smallest subnormal",
       std::numeric_limits<double>::denorm_min(),
       {"0.000", "0.000000", "0.000000000", "0.0000000000", "0.000000000000000", "4.940656458e-324",
        "4.940656458412465e-324", "4.94065645841247e-324"}},
      {"negative smallest subnormal",
       -std::numeric_limits<double>::denorm_min(),
       {"-0.000", "-0.000000", "-0.000000000", "-0.0000000000", "-0.000000000000000",
        "-4.940656458e-324", "-4.940656458412465e-324", "-4.94065645841247e-324"}},
      {"NaN", kNan, {"nan", "nan", "nan", "nan", "nan", "nan", "nan", "nan"}},
      {"NaN with the sign bit",
       -kNan,
       {"-nan", "-nan", "-nan", "-nan", "-nan", "-nan", "-nan", "-nan"}},
      {"infinity", kInf, {"inf", "inf", "inf", "inf", "inf", "inf", "inf", "inf"}},
      {"negative infinity",
       -kInf,
       {"-inf", "-inf", "-inf", "-inf", "-inf", "-inf", "-inf", "-inf"}},
  };
}

// Runs the full cross of rows and columns. The comparison is between strings, so the NaN rows can
// match although a NaN is unequal to itself, and "-0.000" is kept apart from "0.000".
TEST(WinFormat, EveryFormatKeepsItsOutput) {
  for (const NumberRow& row : numberRows()) {
    for (std::size_t c = 0; c < kColumnCount; ++c) {
      // EXPECT and not ASSERT, so one run lists all the mismatches with their row and format.
      EXPECT_EQ(kNumberColumns[c].write(row.value), row.expected[c])
          << row.what << " as " << kNumberColumns[c].format;
    }
  }
}

// The files' integer keys are written with std::to_string.
TEST(WinFormat, IntegersKeepTheirOutput) {
  struct Case {
    int value;
    // Written out as a literal, so the check does not depend on a second formatting call.
    const char* expected;  // glibc printf %d
  };
  // The two limits are the texts of a 32-bit int. INT_MIN matters because its magnitude,
  // 2147483648, does not fit in an int, which breaks a conversion that negates first.
  const Case cases[] = {
      {0, "0"}, {-1, "-1"}, {4, "4"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(std::to_string(c.value), c.expected) << "value " << c.value;
}

}  // namespace

// Two-digit exponents are padded with a zero after the sign, e+02 to e+002, while one that already
// has three digits, as in 1e200, must stay as it is.
TEST(WinFormat, ExponentsHaveThreeDigits) {
  EXPECT_EQ(formatExponent(100.0, 15), "1.000000000000000e+002");
  EXPECT_EQ(formatExponent(7e-6, 15), "7.000000000000000e-006");
  EXPECT_EQ(formatExponent(1e200, 6), "1.000000e+200");
  EXPECT_EQ(formatExponent(-2.5e-7, 6), "-2.500000e-007");
  // Without decimals there is no point to find before the exponent, so the widening must not rely
  // on one.
  EXPECT_EQ(formatExponent(1e5, 0), "1e+005");
  // The general form drops trailing zeros, and its exponent is widened in the same way.
  EXPECT_EQ(formatGeneral(1e-20, 6), "1e-020");
  // The decimal exponent of 12.5 is 1, which lies between -4 and the precision 6, so the plain
  // form is used and no exponent appears.
  EXPECT_EQ(formatGeneral(12.5, 6), "12.5");
}

TEST(WinFormat, NoDecimals) {
  // printf "%.0f" and "%.0e": no point; ties half to even.
  EXPECT_EQ(formatFixed(2.5, 0), "2");
  // Together with 2.5 giving 2, this tells half to even from half up, which would give 3 and 4,
  // and from half down, which would give 2 and 3.
  EXPECT_EQ(formatFixed(3.5, 0), "4");
  // The value rounds to zero but keeps its minus sign, as printf does.
  EXPECT_EQ(formatFixed(-0.4, 0), "-0");
  // 25 is 2.5e1, an exact tie in the mantissa, so it goes down to the even digit 2.
  EXPECT_EQ(formatExponent(25, 0), "2e+001");
}
