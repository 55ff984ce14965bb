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

constexpr ZoneCase kZoneCases[] = {
    {kProjUtm, kSix, 1, -177, "figure"},
    {kProjUtm, kSix, 30, -3, "figure"},
    {kProjUtm, kSix, 31, 3, "figure"},
    {kProjUtm, kSix, 60, 177, "figure"},
    {kProjUtm, kSix, 0, 177, "figure: zone 0"},
    {kProjUtm, kThree, 1, -177, "UTM ignores the width"},
    {kProjGaussKruger, kSix, 20, 117, "figure"},
    {kProjGaussKruger, kSix, 31, -177, "figure"},
    {kProjGaussKruger, kSix, 0, -3, "figure: zone 0"},
    {kProjGaussKruger, kThree, 39, 117, "figure"},
    {kProjGaussKruger, kThree, 60, 180, "figure: 180 stays"},
    {kProjGaussKruger, kThree, 200, 240, "figure: one subtraction of 360"},
    {kProjTransverseMercator, kSix, 20, 0, "figure: no zones"},
    {kProjLambert, kThree, 20, 0, "figure: no zones"},
    {-1, kSix, 20, 0, "kind not set"},
};

TEST(ZoneMeridian, FromZoneNumber) {
  for (const ZoneCase& c : kZoneCases) {
    EXPECT_EQ(zoneMeridianFromNumber(c.kind, c.width, c.zone), c.meridian)
        << "kind " << c.kind << " zone " << c.zone << " (" << c.source << ")";
  }
}

struct LongitudeCase {
  int kind;
  ZoneWidth width;
  double longitude;
  std::optional<double> meridian;
  const char* source;
};

const LongitudeCase kLongitudeCases[] = {
    {kProjUtm, kSix, 116.4, 117.0, "figure"},
    {kProjUtm, kSix, 120, 117.0, "figure: an edge belongs to the western band"},
    {kProjUtm, kSix, -180, -177.0, "figure"},
    {kProjUtm, kSix, 180, 177.0, "figure"},
    {kProjUtm, kSix, 0, -3.0, "edge at 0"},
    {kProjGaussKruger, kSix, 114.59155902616465, 117.0, "figure: 2.0 rad"},
    {kProjGaussKruger, kThree, 116.4, 117.0, "figure"},
    {kProjGaussKruger, kThree, 118.5, 117.0, "figure: an edge"},
    {kProjGaussKruger, kThree, 118.66666666666667, 120.0, "figure: 118 40'"},
    {kProjGaussKruger, kThree, 1.5, 0.0, "edge at 1.5"},
    {kProjGaussKruger, kThree, 178.5, 180.0, "antimeridian band, west edge included"},
    {kProjGaussKruger, kThree, 179.9, 180.0, "antimeridian band"},
    {kProjGaussKruger, kThree, -180, 180.0, "antimeridian band"},
    {kProjGaussKruger, kThree, -178.5, 180.0, "antimeridian band, east edge included"},
    {kProjGaussKruger, kThree, -178.4, -177.0, "first band after the antimeridian one"},
    {kProjTransverseMercator, kSix, 116.4, 0.0, "figure: no zones"},
    {kProjLambert, kThree, 116.4, 0.0, "figure: no zones"},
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
  EXPECT_NEAR(longitudeInDegrees(3.2, LongitudeUnit::radians), 183.3464944, 1e-7);
  EXPECT_DOUBLE_EQ(longitudeInDegrees(118.4, LongitudeUnit::packedDms), 118 + 40.0 / 60);
}

}  // namespace
