/*
 * Checks how a projection's central meridian is found from a zone number or from a longitude, and
 * how a longitude in any of three units becomes degrees. Two tables hold the cases, and a loop
 * over each passes a row to the function under test and compares the answer exactly. That works
 * because the meridians are whole degrees. A failing row prints its inputs and the reasoning
 * behind the expected value. The tests share only constants, so they can run in any order.
 */
#include "geocvt/ZoneMeridian.h"

#include <gtest/gtest.h>

#include <optional>

#include "geocvt/GeoConstants.h"

using namespace qageocvt;

namespace {

constexpr ZoneWidth kThree = ZoneWidth::threeDegree;
constexpr ZoneWidth kSix = ZoneWidth::sixDegree;

struct ZoneCase {
  int kind;
  ZoneWidth width;
  int zone;
  double meridian;
  const char* source;
};

// Besides valid zones, the rows pin what happens outside the usual range: zone 0 gets an answer
// for both zoned projections, and 360 is taken off at most once, and only when the result is above
// 180.
constexpr ZoneCase kZoneCases[] = {
    {kProjUtm, kSix, 1, -177, "hand: zone 1 is band 31, 6 x 31 - 3 = 183, less 360"},
    {kProjUtm, kSix, 30, -3, "hand: zone 30 is band 60, 6 x 60 - 3 = 357, less 360"},
    {kProjUtm, kSix, 31, 3, "hand: zone 31 is band 1, 6 x 1 - 3"},
    {kProjUtm, kSix, 60, 177, "hand: zone 60 is band 30, 6 x 30 - 3"},
    {kProjUtm, kSix, 0, 177, "hand: zone 0 is band 30 like zone 60, 6 x 30 - 3"},
    {kProjUtm, kThree, 1, -177, "UTM ignores the width"},
    {kProjGaussKruger, kSix, 20, 117, "hand: 6 x 20 - 3"},
    {kProjGaussKruger, kSix, 31, -177, "hand: 6 x 31 - 3 = 183, less 360"},
    {kProjGaussKruger, kSix, 0, -3, "hand: 6 x 0 - 3, zone 0 is not refused"},
    {kProjGaussKruger, kThree, 39, 117, "hand: 3 x 39"},
    {kProjGaussKruger, kThree, 60, 180, "hand: 3 x 60 = 180, not above 180, so kept"},
    {kProjGaussKruger, kThree, 200, 240, "hand: 3 x 200 = 600, less 360 once only"},
    {kProjTransverseMercator, kSix, 20, 0, "rule: transverse Mercator has no zones"},
    {kProjLambert, kThree, 20, 0, "rule: Lambert has no zones"},
    {-1, kSix, 20, 0, "kind not set"},
};

TEST(ZoneMeridian, FromZoneNumber) {
  for (const ZoneCase& c : kZoneCases) {
    EXPECT_EQ(zoneMeridianFromNumber(c.kind, c.width, c.zone), c.meridian)
        << "kind " << c.kind << " zone " << c.zone << " (" << c.source << ")";
  }
}

// An empty meridian means the longitude was refused. It is distinct from 0.0, which is the normal
// answer for a projection without zones.
struct LongitudeCase {
  int kind;
  ZoneWidth width;
  double longitude;
  std::optional<double> meridian;
  const char* source;
};

// Bands are open in the west and closed in the east, so 120 stays with 117. Two places differ:
// -180 has no six degree band to its west and joins the first one, and the three degree band
// around the antimeridian owns both its edges, 178.5 and -178.5, and is reported as 180, not -180.
const LongitudeCase kLongitudeCases[] = {
    {kProjUtm, kSix, 116.4, 117.0, "hand: band 114 to 120, centre 117"},
    {kProjUtm, kSix, 120, 117.0, "rule: an edge belongs to the western band, 114 to 120"},
    {kProjUtm, kSix, -180, -177.0, "hand: first band, -180 to -174"},
    {kProjUtm, kSix, 180, 177.0, "hand: last band, 174 to 180"},
    {kProjUtm, kSix, 0, -3.0, "edge at 0"},
    {kProjGaussKruger, kSix, 114.59155902616465, 117.0, "hand: 2 rad, band 114 to 120"},
    {kProjGaussKruger, kThree, 116.4, 117.0, "hand: band 115.5 to 118.5, centre 117"},
    {kProjGaussKruger, kThree, 118.5, 117.0,
     "rule: an edge belongs to the western band, 115.5 to 118.5"},
    {kProjGaussKruger, kThree, 118.66666666666667, 120.0,
     "hand: 118 40' = 118 + 40/60, band 118.5 to 121.5"},
    {kProjGaussKruger, kThree, 1.5, 0.0, "edge at 1.5"},
    {kProjGaussKruger, kThree, 178.5, 180.0, "antimeridian band, west edge included"},
    {kProjGaussKruger, kThree, 179.9, 180.0, "antimeridian band"},
    {kProjGaussKruger, kThree, -180, 180.0, "antimeridian band"},
    {kProjGaussKruger, kThree, -178.5, 180.0, "antimeridian band, east edge included"},
    {kProjGaussKruger, kThree, -178.4, -177.0, "first band after the antimeridian one"},
    {kProjTransverseMercator, kSix, 116.4, 0.0, "rule: transverse Mercator has no zones"},
    {kProjLambert, kThree, 116.4, 0.0, "rule: Lambert has no zones"},
    {kProjUtm, kSix, 183.35, std::nullopt, "out of range"},
    {kProjGaussKruger, kThree, -180.0001, std::nullopt, "out of range"},
    {kProjTransverseMercator, kSix, 200, std::nullopt, "out of range for every kind"},
};

TEST(ZoneMeridian, FromLongitude) {
  for (const LongitudeCase& c : kLongitudeCases) {
    EXPECT_EQ(zoneMeridianFromLongitude(c.kind, c.width, c.longitude), c.meridian)
        << "kind " << c.kind << " longitude " << c.longitude << " (" << c.source << ")";
  }
}

TEST(ZoneMeridian, LongitudeUnits) {
  EXPECT_EQ(longitudeInDegrees(116.4, LongitudeUnit::degrees), 116.4);
  EXPECT_DOUBLE_EQ(longitudeInDegrees(2.0, LongitudeUnit::radians), 114.59155902616465);
  // 3.2 radians is beyond 180 degrees, yet the unit conversion returns it as it is. Refusing such
  // a value is left to zoneMeridianFromLongitude.
  EXPECT_NEAR(longitudeInDegrees(3.2, LongitudeUnit::radians), 183.3464944, 1e-7);
  // In packed form the two digits after the point are minutes, so 118.4 means 118 degrees 40
  // minutes, or 118.667, and not 118.4 degrees.
  EXPECT_DOUBLE_EQ(longitudeInDegrees(118.4, LongitudeUnit::packedDms), 118 + 40.0 / 60);
}

}  // namespace
