// A conversion as one value: the datum direction chosen from the systems the
// seven parameters were solved between, the refusals that name them, and the
// warnings for what is most often a unit slip.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "conversion/Conversion.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/GeoConstants.h"

namespace qageocvt {
namespace {

constexpr double kDeg = kDegToRad;

// The name given here turns up in refusals, which is why one case looks for "from from.gcd" in the
// message.
ConversionSystem system(const char* name, CoordinateSystemParameters p) {
  ConversionSystem s;
  s.name = name;
  setParameters(&s.cvt, p);
  return s;
}

// The first number picks the ellipsoid, 1 for Beijing54 and 0 for WGS84, and the second the
// projection. Angles are in radians; 500000 is the false easting in metres and the 1 near the end
// the scale, where UTM has 0.9996.
const CoordinateSystemParameters kBeijing54Gk = {1, 2, 0, 0, 0, 117 * kDeg, 500000, 0, 1, 0, ""};
const CoordinateSystemParameters kBeijing54Geodetic = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, ""};
const CoordinateSystemParameters kWgs84Utm50 = {0,      3, 0,      0, 0, 117 * kDeg,
                                                500000, 0, 0.9996, 0, ""};
const CoordinateSystemParameters kWgs84Geodetic = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, ""};
// Lambert on WGS84 axes typed by hand (flattening in EllipsoB, parallels packed).
const CoordinateSystemParameters kWgs84Lambert = {
    4, 4, 6378137, 0.0033528106647474805, 0, 105 * kDeg, 0, 0, 2500000047, 0, ""};

// Gives each caller the same seven values, so that only the record differs: three shifts in
// metres, three rotations in radians and the scale difference. The name is the one that the "no
// record" refusal prints.
DatumParameters parameters(std::optional<Par7Record> record) {
  DatumParameters p;
  p.par7.Set_Cvt_Par(-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6);
  p.record = std::move(record);
  p.name = "p.gcd";
  return p;
}

// The source's file name and system come first, then the destination's; refusals quote both names.
const Par7Record kBeijingToWgs = {"b54.gcd", kBeijing54Gk, "utm.gcd", kWgs84Utm50};
// Two datums on one ellipsoid, told apart by their projections only.
const Par7Record kOneEllipsoid = {"geo.gcd", kWgs84Geodetic, "utm.gcd", kWgs84Utm50};

// With no direction asked, the ellipsoids of the two systems are compared with the recorded ones,
// and the whole systems decide where both recorded ellipsoids are the same. One matching end is
// not enough then: Lambert to geodetic meets only the recorded source, at the wrong end, and is
// refused until a direction is given. A direction that is asked for must not contradict what the
// record tells.
TEST(Conversion, TheDatumDirectionFollowsTheRecordedSystems) {
  using D = DatumDirection;
  struct Case {
    const char* what;
    std::optional<Par7Record> record;
    CoordinateSystemParameters from, to;
    // Empty leaves the choice to makeConversion.
    std::optional<D> requested;
    std::optional<D> expected;         // nothing: refused
    std::vector<const char*> message;  // parts of the refusal
  } cases[] = {
      {"as solved", kBeijingToWgs, kBeijing54Gk, kWgs84Utm50, {}, D::sourceToDestination, {}},
      {"swapped", kBeijingToWgs, kWgs84Utm50, kBeijing54Gk, {}, D::destinationToSource, {}},
      {"other projections on the solve's ellipsoids",
       kBeijingToWgs,
       kBeijing54Geodetic,
       kWgs84Geodetic,
       {},
       D::sourceToDestination,
       {}},
      {"first order asked, and it fits",
       kBeijingToWgs,
       kBeijing54Gk,
       kWgs84Utm50,
       D::sourceToDestinationFirstOrder,
       D::sourceToDestinationFirstOrder,
       {}},
      {"the other way asked",
       kBeijingToWgs,
       kBeijing54Gk,
       kWgs84Utm50,
       D::destinationToSource,
       {},
       {"they go source to destination, not destination to source as asked"}},
      {"first order asked the wrong way",
       kBeijingToWgs,
       kWgs84Utm50,
       kBeijing54Gk,
       D::sourceToDestinationFirstOrder,
       {},
       {"not source to destination (first order)"}},
      {"systems of other ellipsoids",
       kBeijingToWgs,
       kWgs84Geodetic,
       kWgs84Utm50,
       {},
       {},
       {"solved from b54.gcd (Beijing54 Gauss-Kruger, central meridian 117",
        "to utm.gcd (WGS84 UTM, central meridian 117", "do not convert from from.gcd (WGS84",
        "the ellipsoids differ"}},
      {"one ellipsoid, the whole systems tell",
       kOneEllipsoid,
       kWgs84Geodetic,
       kWgs84Utm50,
       {},
       D::sourceToDestination,
       {}},
      {"one ellipsoid, swapped",
       kOneEllipsoid,
       kWgs84Utm50,
       kWgs84Geodetic,
       {},
       D::destinationToSource,
       {}},
      {"one ellipsoid, nothing tells",
       kOneEllipsoid,
       kWgs84Lambert,
       kWgs84Geodetic,
       {},
       {},
       {"both on one ellipsoid", "give the direction"}},
      {"one ellipsoid, asked",
       kOneEllipsoid,
       kWgs84Lambert,
       kWgs84Geodetic,
       D::destinationToSource,
       D::destinationToSource,
       {}},
      {"no record",
       std::nullopt,
       kBeijing54Gk,
       kWgs84Utm50,
       {},
       {},
       {"p.gcd does not record the systems", "give the direction"}},
      {"no record, asked",
       std::nullopt,
       kWgs84Utm50,
       kBeijing54Gk,
       D::sourceToDestination,
       D::sourceToDestination,
       {}},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto conversion = makeConversion(system("from.gcd", c.from), system("to.gcd", c.to),
                                           parameters(c.record), c.requested, std::nullopt, &error);
    if (c.expected) {
      // Stops the test here on a refusal, because the next line dereferences the conversion.
      ASSERT_TRUE(conversion) << c.what << ": " << error;
      EXPECT_EQ(conversion->datum->direction, *c.expected) << c.what;
    } else {
      EXPECT_FALSE(conversion) << c.what;
      // Each part only has to occur somewhere in the message, so the wording around it is free to
      // change.
      for (const char* part : c.message)
        EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
    }
  }
}

TEST(Conversion, TheTransformerAppliesTheChosenDirection) {
  // A point converted from Beijing54 to WGS84 and back with the same recorded
  // parameters comes back to 0.1 mm: the swapped conversion inverts the first.
  std::string error;
  // The empty direction leaves the choice to the record. Both conversions get the same one, so
  // this one runs source to destination and the next, with its systems swapped, the other way.
  const auto there = makeConversion(system("a", kBeijing54Gk), system("b", kWgs84Utm50),
                                    parameters(kBeijingToWgs), {}, std::nullopt, &error);
  const auto back = makeConversion(system("b", kWgs84Utm50), system("a", kBeijing54Gk),
                                   parameters(kBeijingToWgs), {}, std::nullopt, &error);
  ASSERT_TRUE(there && back) << error;
  // Easting, northing and height in metres. With the false easting of 500000, the point lies
  // 23057.15 m west of the 117 degree meridian on the grid.
  double x = 476942.85, y = 4397428.93, z = 324.18;
  ASSERT_EQ(there->transformer().transform(&x, &y, &z), PointStatus::converted);
  // Two conversions that left the point alone would also bring it back, so the first one has to
  // move it by more than 10 m.
  EXPECT_GT(std::hypot(x - 476942.85, y - 4397428.93), 10) << "the datum step moved nothing";
  // The point was converted in place, so the way back starts from the result of the way there.
  ASSERT_EQ(back->transformer().transform(&x, &y, &z), PointStatus::converted);
  EXPECT_NEAR(x, 476942.85, 1e-4);
  EXPECT_NEAR(y, 4397428.93, 1e-4);
  EXPECT_NEAR(z, 324.18, 1e-4);
}

// Each slip case spoils one kind of value and expects one warning. In the first, 5 rad times about
// 206264.8 arc-seconds per radian gives the 1.03132e+06 in the text. In the centimetre case both
// Dx and Dy are a hundred times too large, but only Dy, at 15440 m, passes 10 km; Dx, at -1580 m,
// stays below it.
TEST(Conversion, WarnsOfWhatIsMostOftenAUnitSlip) {
  struct Case {
    const char* what;
    // Used only when withParameters is true; the cases without parameters leave it at zeros.
    std::array<double, 7> values;
    bool withParameters;
    CoordinateSystemParameters to;
    std::vector<const char*> warnings;  // one part of each warning, in order
  } cases[] = {
      {"example-sized values",
       {-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6},
       true,
       kWgs84Utm50,
       {}},
      {"arc-seconds as radians",
       {-15.8, 154.4, 82.3, 5, 4.3e-6, -9.7e-6, -2.8e-6},
       true,
       kWgs84Utm50,
       {"Rx = 5 rad (1.03132e+06 arc-seconds) is over 1e-3 rad"}},
      {"ppm as the difference",
       {-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, 2},
       true,
       kWgs84Utm50,
       {"Scale = 2 is over 1e-3"}},
      {"a shift in centimetres",
       {-1580, 15440, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6},
       true,
       kWgs84Utm50,
       {"Dy = 15440.000 m is over 10 km"}},
      {"other ellipsoid, no parameters",
       {},
       false,
       kWgs84Utm50,
       {"no datum shift: the positions are kept geocentric"}},
      {"one ellipsoid, no parameters", {}, false, kBeijing54Geodetic, {}},
  };
  for (const Case& c : cases) {
    std::optional<DatumParameters> datum;
    if (c.withParameters) {
      // The record fits the systems of these cases, so the direction is settled and no refusal
      // gets in the way of the warnings. The values set below replace the usual ones.
      datum = parameters(kBeijingToWgs);
      const auto& v = c.values;
      datum->par7.Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    }
    std::string error;
    // The source is on Beijing54 in each case. Without parameters, a WGS84 destination therefore
    // changes the ellipsoid and brings the warning, while the Beijing54 geodetic one does not.
    const auto conversion = makeConversion(system("a", kBeijing54Gk), system("b", c.to),
                                           std::move(datum), {}, std::nullopt, &error);
    ASSERT_TRUE(conversion) << c.what << ": " << error;
    const std::vector<std::string> warnings = conversionWarnings(*conversion);
    // Equal counts make an unexpected warning fail the case, and they keep the index into
    // c.warnings in range below.
    ASSERT_EQ(warnings.size(), c.warnings.size()) << c.what;
    for (std::size_t i = 0; i < warnings.size(); ++i)
      EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos)
          << c.what << ": " << warnings[i];
  }
}

TEST(Conversion, AHeightGridNeedsHeights) {
  std::string error;
  // Projection 5 gives geocentric X, Y and Z, so there is no height for a height step to work on.
  const CoordinateSystemParameters geocentric = {0, 5, 0, 0, 0, 0, 0, 0, 1, 0, ""};
  // Both systems are on WGS84, so leaving out the datum parameters is no reason for a refusal, and
  // a default-made height step is enough to bring the one expected here.
  EXPECT_FALSE(makeConversion(system("a", kWgs84Geodetic), system("b", geocentric), std::nullopt,
                              {}, ConversionHeightStep{}, &error));
  EXPECT_NE(error.find("needs a destination with heights"), std::string::npos) << error;
}

}  // namespace
}  // namespace qageocvt
