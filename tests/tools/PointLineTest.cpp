// Parsing and writing geocvt's point lines.
#include "PointLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using geocvt::ParsedLine;

// The kind is compared for each case. An error must also carry a message, and id and coordinates
// are compared for points alone, so the zeros in the other rows are never tested.
TEST(PointLine, Parsing) {
  struct Case {
    const char* line;
    ParsedLine::Kind kind;
    const char* id;
    double x, y, z;
  };
  using K = ParsedLine::Kind;
  // The error rows pin that a number must fill its whole field (3x fails) and be finite: nan is
  // rejected, and so is 1e999, which is beyond the range of a double.
  const Case cases[] = {
      {"P1 1.5 2.5 3.5\n", K::point, "P1", 1.5, 2.5, 3.5},
      {"1.5,2.5,-3.5\r\n", K::point, "", 1.5, 2.5, -3.5},
      {"\tA\t+1e3 , 2 ,3 # note", K::point, "A", 1000, 2, 3},
      {"   # only a comment", K::empty, "", 0, 0, 0},
      {"\n", K::empty, "", 0, 0, 0},
      {"P1 1 2", K::error, "", 0, 0, 0},
      {"P1 1 2 3 4", K::error, "", 0, 0, 0},
      {"P1 1 2 x", K::error, "", 0, 0, 0},
      {"P1 1 2 3x", K::error, "", 0, 0, 0},
      {"P1 1 2 nan", K::error, "", 0, 0, 0},
      {"P1 1 2 1e999", K::error, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ParsedLine p = geocvt::parsePointLine(c.line);
    EXPECT_EQ(p.kind, c.kind) << c.line;
    if (c.kind == K::error) EXPECT_FALSE(p.error.empty()) << c.line;
    if (c.kind != K::point) continue;
    EXPECT_EQ(p.point.id, c.id) << c.line;
    EXPECT_EQ(p.point.x, c.x) << c.line;
    EXPECT_EQ(p.point.y, c.y) << c.line;
    EXPECT_EQ(p.point.z, c.z) << c.line;
  }
}

// With the last argument true, x and y get ten decimals and z four; with false all three get four.
// Values are rounded (447968.59776 to 447968.5978), -0.00004 keeps its sign as -0.0000, and an
// empty id leaves no blank before x.
TEST(PointLine, WritingKeepsTheStatedDigits) {
  std::string out;
  geocvt::appendPoint(out, "P1", 116.12345678901, 39.5, 44.25, true);
  geocvt::appendPoint(out, "", 447968.59776, -0.00004, 1e6, false);
  EXPECT_EQ(out, "P1 116.1234567890 39.5000000000 44.2500\n447968.5978 -0.0000 1000000.0000\n");
}

TEST(PointLine, LargeValuesAreWrittenInFull) {
  struct Case {
    double value;
    std::size_t integerDigits;  // hand: one more than the decimal exponent
  };
  // 2^500 = 3.27339060789614e150 and the largest double 1.79769313486232e308
  // are exact doubles; the double nearest 1e150 lies just below it (150 digits).
  const Case cases[] = {{std::ldexp(1.0, 500), 151},
                        {-std::ldexp(1.0, 500), 151},
                        {1e150, 150},
                        {1.7976931348623157e308, 309}};
  for (const Case& c : cases) {
    std::string out;
    geocvt::appendPoint(out, "", c.value, 0, 0, false);
    const std::string x = out.substr(0, out.find(' '));
    const std::size_t sign = c.value < 0 ? 1 : 0;
    // The 5 is the decimal point and four decimals: -2^500 takes 1 + 151 + 5 = 157 characters.
    EXPECT_EQ(x.size(), sign + c.integerDigits + 5) << c.value << ": " << x;
    EXPECT_EQ(x.substr(x.size() - 5), ".0000") << c.value << ": " << x;
    // The length alone would accept wrong digits; reading the text back must give the same double.
    EXPECT_EQ(std::strtod(x.c_str(), nullptr), c.value) << c.value << ": " << x;
  }
}

}  // namespace
