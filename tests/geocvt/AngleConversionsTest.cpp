#include "geocvt/AngleConversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct DmsCase {
  double packed;
  double degrees;
  const char* source;
};

// Exact doubles: the conversion is defined step by step (truncate degrees, then
// minutes, carry 60 seconds), so every value must come out to the last bit; each
// was worked through those steps by hand.
constexpr DmsCase kDmsCases[] = {
    {120.0, 120.0, "hand: whole degrees pass unchanged"},
    {0.0, 0.0, "hand: zero"},
    {30.2, 30.33333333333333,
     "hand: 30 + 20/60; 30.2 holds 19' 99.99...\", the carry of 60 seconds makes it 20'"},
    {30.3, 30.500000000000004,
     "hand: 30 + 30/60, plus the 7e-12 seconds that 30.3 holds beyond 30'"},
    {30.5959, 30.999722222222225, "hand: 30 + 59/60 + 59/3600"},
    {45.3075, 45.509722222222216, "hand: 75 seconds carried, 45 + 31/60 - 25/3600"},
    {-0.3, -0.5, "hand: -(30/60), every part negative"},
    {-30.2, -30.33333333333333, "symmetric carry: negative of 30.2"},
    {-45.3075, -45.509722222222216, "symmetric carry: negative of 45.3075"},
};

TEST(DMSToDegree, ExactToTheLastBit) {
  for (const DmsCase& c : kDmsCases) {
    EXPECT_EQ(DMSToDegree(c.packed), c.degrees)
        << "packed " << c.packed << " (" << c.source << "): got " << std::hexfloat
        << DMSToDegree(c.packed) << " want " << c.degrees;
  }
}

TEST(DMSToDegree, PackedFormAgainstHandCalculation) {
  // hand: 120 + 30/60 + 45/3600 and 5 + 7/60 + 12.5/3600, within rounding of the steps
  EXPECT_NEAR(DMSToDegree(120.3045), 120.5125, 1e-12);
  EXPECT_NEAR(DMSToDegree(5.07125), 5.0 + 7.0 / 60 + 12.5 / 3600, 1e-12);
  EXPECT_NEAR(DMSToDegree(-5.07125), -(5.0 + 7.0 / 60 + 12.5 / 3600), 1e-12);
}

TEST(DMSToDegree, ValuesBeyondThe32BitDegreesPartComeBackUnchanged) {
  EXPECT_EQ(DMSToDegree(3e9), 3e9);
  EXPECT_EQ(DMSToDegree(-3e9), -3e9);
  EXPECT_TRUE(std::isnan(DMSToDegree(std::numeric_limits<double>::quiet_NaN())));
}

TEST(RadToDegree, FactorsAreTheNearestDoubles) {
  EXPECT_EQ(RadToDegree(1.0), 57.29577951308232);
  EXPECT_EQ(DegreeToRad(180.0), 3.141592653589793);
  EXPECT_EQ(DegreeToRad(1.0), 0.017453292519943295);
  EXPECT_EQ(RadToDegree(-2.0), -114.59155902616465);  // hand: 2 x the factor, exact doubling
}

}  // namespace
