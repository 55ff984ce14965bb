// qageocvt::Transformer: every point status, every datum direction and height
// step against the classes' own calls chained by hand, strided and empty arrays,
// threads, and copies that outlive their original.
#include <gtest/gtest.h>
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>
#include <qageocvt/Transformer.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace {

using qageocvt::DatumDirection;
using qageocvt::HeightStep;
using qageocvt::PointStatus;
using qageocvt::Transformer;

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a system whose points are plain degrees and metres, so test points for it read as
// longitude, latitude, height. The first argument of Set_Cvt_Par picks the ellipsoid (0 here, 1 in
// beijing54Gk20) and the second the kind of coordinates (0 here, 2, 3 and 5 in the helpers below).
CQaGeoCvt wgs84Geodetic() {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return cvt;
}

// The central meridian is given in radians, hence the factor kDeg, although the points handed to a
// Transformer carry degrees. 117 without the factor would put the meridian somewhere else
// entirely.
CQaGeoCvt wgs84Utm50() {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 3, 0, 0, 0, 117 * kDeg, 500000, 0, 0.9996, 0, nullptr);
  return cvt;
}

// Shares the 117 degree meridian and the 500000 m false easting with wgs84Utm50 but has the other
// ellipsoid and scale 1 instead of 0.9996, so a conversion between the two always changes the
// numbers noticeably.
CQaGeoCvt beijing54Gk20() {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kDeg, 500000, 0, 1, 0, nullptr);
  return cvt;
}

CQaGeoCvt geocentric() {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 5, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return cvt;
}

// All seven values are non-zero and differ from each other, so a parameter dropped or swapped on
// its way through the chain shifts the result far beyond the tests' tolerances.
CQaPar7Cvt examplePar7() {
  CQaPar7Cvt par7;
  par7.Set_Cvt_Par(-15.79619659390301, 154.3970684716478, 82.30098346015438, -5.799612076890548e-6,
                   4.300463002997890e-6, -9.700228102778958e-6, -2.799578358136934e-6);
  return par7;
}

// 1° x 1° nodes over 115..119 E, 38..42 N, N = 10 + lon/100 + lat/1000 metres,
// with one node (117, 41) without value.
CQaAltCvt exampleGrid() {
  // The nodes run row by row from the south, longitude fastest, so node (i, j) has index j * 5 +
  // i. The value grows at different rates in the two directions: (115, 38) holds 11.188 and (116,
  // 38) holds 11.198, but (115, 39) holds 11.189. Exchanged axes would therefore show.
  std::vector<float> values;
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i)
      values.push_back(static_cast<float>(10 + (115 + i) / 100.0 + (38 + j) / 1000.0));
  // Index 3 * 5 + 2 = 17 is row 41 N, column 117 E. Every cell with this node as a corner gives no
  // correction, which covers 116..118 E and 40..42 N; points meant to convert must stay out of it.
  values[3 * 5 + 2] = 9999;
  CQaAltCvt grid;
  grid.Set_Cvt_Par(115, 38, 1, 1, 5, 5, values.data());
  return grid;
}

struct Xyz {
  double x, y, z;
};

// The chain written out with the classes' own calls, for a projected (not
// geocentric) source and destination.
Xyz byHand(const CQaGeoCvt& source, const CQaGeoCvt& destination, const CQaPar7Cvt* par7,
           DatumDirection direction, const CQaAltCvt* grid, HeightStep step, Xyz p) {
  // These six variables are overwritten at each stage, so the order of the calls matters: L, B, H
  // first belong to the source's ellipsoid and later to the destination's.
  double L, B, H, X, Y, Z;
  EXPECT_EQ(source.Cvt_Prj2LBH(p.x, p.y, p.z, &L, &B, &H), 1);
  source.Cvt_LBH2CXYZ(L, B, H, &X, &Y, &Z);
  // At most one of the three datum branches runs, because direction holds one value. With a null
  // par7 none runs and X, Y, Z go on unchanged, whatever the direction says.
  if (par7 != nullptr && direction == DatumDirection::sourceToDestination)
    par7->Cvt_WCXYZ2LCXYZExact(X, Y, Z, &X, &Y, &Z);
  if (par7 != nullptr && direction == DatumDirection::sourceToDestinationFirstOrder)
    par7->Cvt_WCXYZ2LCXYZ(X, Y, Z, &X, &Y, &Z);
  if (par7 != nullptr && direction == DatumDirection::destinationToSource)
    par7->Cvt_LCXYZ2WCXYZ(X, Y, Z, &X, &Y, &Z);
  // From here L and B are the destination's longitude and latitude. The grid lookups below need
  // them in this form, since out.x and out.y may already be an easting and a northing.
  destination.Cvt_CXYZ2LBH(X, Y, Z, &L, &B, &H);
  Xyz out{};
  EXPECT_EQ(destination.Cvt_LBH2Prj(L, B, H, &out.x, &out.y, &out.z), 1);
  // The height step comes last and works on the projected point's height, replacing out.z only.
  // Doing it before the datum step would look the grid up at the source's position and feed a
  // corrected height into X, Y, Z.
  if (grid != nullptr && step == HeightStep::toLocal) grid->Cvt_Geo2Alt(L, B, out.z, &out.z);
  if (grid != nullptr && step == HeightStep::toEllipsoidal) grid->Cvt_Alt2Geo(L, B, out.z, &out.z);
  return out;
}

TEST(Transformer, EveryStepAgreesWithTheClassesChainedByHand) {
  const CQaGeoCvt gk = beijing54Gk20(), utm = wgs84Utm50(), geodetic = wgs84Geodetic();
  const CQaPar7Cvt par7 = examplePar7();
  const CQaAltCvt grid = exampleGrid();
  struct Case {
    const char* name;
    const CQaGeoCvt* source;
    const CQaGeoCvt* destination;
    const CQaPar7Cvt* par7;
    DatumDirection direction;
    const CQaAltCvt* grid;
    HeightStep step;
    Xyz point;
  };
  // The first three rows start from the same point, so only the datum step differs between them.
  // In rows with a null grid the height step has no effect. The two grid rows both fall into the
  // cell 116..117 E, 39..40 N, clear of the node without value.
  const Case cases[] = {
      {"GK -> UTM",
       &gk,
       &utm,
       nullptr,
       DatumDirection::sourceToDestination,
       nullptr,
       HeightStep::toLocal,
       {476942.8541, 4397428.9333, 324.1781}},
      {"GK -> par7 exact -> UTM",
       &gk,
       &utm,
       &par7,
       DatumDirection::sourceToDestination,
       nullptr,
       HeightStep::toLocal,
       {476942.8541, 4397428.9333, 324.1781}},
      {"GK -> par7 first order -> UTM",
       &gk,
       &utm,
       &par7,
       DatumDirection::sourceToDestinationFirstOrder,
       nullptr,
       HeightStep::toLocal,
       {476942.8541, 4397428.9333, 324.1781}},
      {"UTM -> par7 inverse -> GK",
       &utm,
       &gk,
       &par7,
       DatumDirection::destinationToSource,
       nullptr,
       HeightStep::toLocal,
       {476900.0, 4397500.0, 300.0}},
      {"geodetic -> UTM, to local heights",
       &geodetic,
       &utm,
       nullptr,
       DatumDirection::sourceToDestination,
       &grid,
       HeightStep::toLocal,
       {116.4, 39.9, 50.0}},
      {"UTM -> geodetic, to ellipsoidal heights",
       &utm,
       &geodetic,
       nullptr,
       DatumDirection::sourceToDestination,
       &grid,
       HeightStep::toEllipsoidal,
       {450000, 4420000, 50}},
  };
  for (const Case& c : cases) {
    const Transformer transformer(*c.source, *c.destination, c.par7, c.direction, c.grid, c.step);
    const Xyz expected =
        byHand(*c.source, *c.destination, c.par7, c.direction, c.grid, c.step, c.point);
    // transform overwrites its arguments, so it works on a copy and c.point stays as it was for
    // every other use.
    Xyz got = c.point;
    EXPECT_EQ(transformer.transform(&got.x, &got.y, &got.z), PointStatus::converted) << c.name;
    EXPECT_NEAR(got.x, expected.x, 1e-9) << c.name;
    EXPECT_NEAR(got.y, expected.y, 1e-9) << c.name;
    EXPECT_NEAR(got.z, expected.z, 1e-9) << c.name;
  }
}

TEST(Transformer, OneEllipsoidWithoutDatumStepGivesTheGeocentricRoundTripsResults) {
  // Geodetic coordinates go straight on here; the round trip through X, Y, Z
  // (byHand) gives the same points up to rounding and brings longitudes into
  // [-180, 180], which the straight way must do as well.
  const CQaGeoCvt utm = wgs84Utm50(), geodetic = wgs84Geodetic();
  struct Case {
    const char* name;
    const CQaGeoCvt* source;
    const CQaGeoCvt* destination;
    Xyz point;
    // Holds for x and y; heights are compared to 1e-9 in every row. Longitudes a full turn away
    // get 1e-8 instead of 1e-9: a double near 476.4 is spaced four times as coarsely as one near
    // 116.4.
    double tolerance;  // metres or degrees
  };
  // Worked by hand: 476.4 - 360 and -243.6 + 360 are both 116.4, inside the zone of the 117 degree
  // meridian. 190 - 360 and -530 + 360 are both -170, so the last two rows must come back with
  // that longitude rather than the one put in.
  const Case cases[] = {
      {"geodetic -> UTM", &geodetic, &utm, {116.4, 39.9, 50.0}, 1e-9},
      {"geodetic -> UTM, longitude + 360", &geodetic, &utm, {476.4, 39.9, 50.0}, 1e-8},
      {"geodetic -> UTM, longitude - 360", &geodetic, &utm, {-243.6, -39.9, -20.0}, 1e-8},
      {"UTM -> geodetic", &utm, &geodetic, {450000, 4420000, 50}, 1e-12},
      {"geodetic -> geodetic, longitude 190", &geodetic, &geodetic, {190, 10, 5}, 1e-12},
      {"geodetic -> geodetic, longitude -530", &geodetic, &geodetic, {-530, -60, 0}, 1e-12},
  };
  for (const Case& c : cases) {
    const Transformer transformer(*c.source, *c.destination);
    const Xyz expected =
        byHand(*c.source, *c.destination, nullptr, DatumDirection::sourceToDestination, nullptr,
               HeightStep::toLocal, c.point);
    Xyz got = c.point;
    ASSERT_EQ(transformer.transform(&got.x, &got.y, &got.z), PointStatus::converted) << c.name;
    EXPECT_NEAR(got.x, expected.x, c.tolerance) << c.name;
    EXPECT_NEAR(got.y, expected.y, c.tolerance) << c.name;
    EXPECT_NEAR(got.z, expected.z, 1e-9) << c.name;
    // The batch path takes the same way.
    Xyz batch = c.point;
    // With a single point the strides are never needed to reach a next one, so 0 will do. The
    // result is the number of points converted, and a null status pointer is accepted.
    EXPECT_EQ(transformer.transform(1, &batch.x, 0, &batch.y, 0, &batch.z, 0, nullptr, 0), 1u);
    EXPECT_NEAR(batch.x, got.x, c.tolerance) << c.name << " (batch)";
    EXPECT_NEAR(batch.y, got.y, c.tolerance) << c.name << " (batch)";
    EXPECT_NEAR(batch.z, got.z, 1e-9) << c.name << " (batch)";
  }
  // A height whose geocentric coordinates could not be squared fails as on the
  // way through them (hand: sqrt(DBL_MAX) is about 1.34e154), in both paths.
  for (const double h : {2e154, -1e200}) {
    // 2e154 squared is 4e308, above the largest double of about 1.8e308, although the height
    // itself is finite. The straight way never needs that square, so it has to reject such heights
    // by a check of its own.
    Xyz huge{10, 20, h};
    EXPECT_EQ(Transformer(geodetic, utm).transform(&huge.x, &huge.y, &huge.z),
              PointStatus::notFinite)
        << h;
    // The call above has replaced the coordinates, so the point is set up again before the second
    // path is tried.
    huge = {10, 20, h};
    // Starts with the opposite of what is expected, so the check below passes only if the call
    // really wrote a status.
    PointStatus status = PointStatus::converted;
    EXPECT_EQ(Transformer(geodetic, geodetic)
                  .transform(1, &huge.x, 0, &huge.y, 0, &huge.z, 0, &status, 0),
              0u);
    EXPECT_EQ(status, PointStatus::notFinite) << h;
  }
  // Without the round trip a geodetic height comes through unrounded.
  Xyz p{116.4, 39.9, 1234.5678};
  Transformer(geodetic, geodetic).transform(&p.x, &p.y, &p.z);
  EXPECT_EQ(p.z, 1234.5678);
}

TEST(Transformer, EveryStatusNamesTheStepThatRejectedThePoint) {
  const CQaGeoCvt utm = wgs84Utm50(), geodetic = wgs84Geodetic();
  const CQaAltCvt grid = exampleGrid();
  // Only this transformer has a grid; fromUtm has neither grid nor datum step. Between them they
  // can reach the rejections of the source, the destination and the height step.
  const Transformer toUtm(geodetic, utm, nullptr, DatumDirection::sourceToDestination, &grid,
                          HeightStep::toLocal);
  const Transformer fromUtm(utm, geodetic);
  struct Case {
    const char* name;
    const Transformer* transformer;
    Xyz point;
    PointStatus expected;
  };
  // The first step that fails names the status. 127 E lies outside the grid as well, but 10
  // degrees from the meridian the projection rejects it first. 113.5 E is only 3.5 degrees away,
  // so it passes the projection and fails at the grid, which begins at 115 E. (117.5, 40.5) lies
  // inside the grid, but its cell has (117, 41) as a corner.
  const Case cases[] = {
      {"inside the grid", &toUtm, {116.5, 39.5, 10}, PointStatus::converted},
      {"latitude 95", &toUtm, {116.5, 95, 10}, PointStatus::latitudeOutOfRange},
      {"latitude -90.000001", &toUtm, {116.5, -90.000001, 10}, PointStatus::latitudeOutOfRange},
      {"northing beyond the pole", &fromUtm, {500000, 3e7, 0}, PointStatus::sourceRejected},
      {"NaN longitude", &toUtm, {kNaN, 39.5, 10}, PointStatus::notFinite},
      {"infinite height", &toUtm, {116.5, 39.5, kInf}, PointStatus::notFinite},
      {"NaN easting", &fromUtm, {kNaN, 4420000, 0}, PointStatus::notFinite},
      {"10 degrees from the central meridian",
       &toUtm,
       {127, 39.5, 10},
       PointStatus::destinationRejected},
      {"outside the grid", &toUtm, {113.5, 39.5, 10}, PointStatus::noHeightCorrection},
      {"next to the node without value",
       &toUtm,
       {117.5, 40.5, 10},
       PointStatus::noHeightCorrection},
  };
  for (const Case& c : cases) {
    Xyz p = c.point;
    const PointStatus status = c.transformer->transform(&p.x, &p.y, &p.z);
    EXPECT_EQ(status, c.expected) << c.name << ": " << qageocvt::describe(status);
    // A rejected point loses all three coordinates, including those that were fine: a NaN
    // longitude also turns latitude and height into infinity. The NaN itself is replaced too, as
    // it would not compare equal to kInf.
    if (status != PointStatus::converted) {
      EXPECT_EQ(p.x, kInf) << c.name;
      EXPECT_EQ(p.y, kInf) << c.name;
      EXPECT_EQ(p.z, kInf) << c.name;
      EXPECT_STRNE(qageocvt::describe(status), "") << c.name;
    }
  }
}

// No geoid departs from the ellipsoid by more than about 110 m: the chain takes
// a node beyond 1000 m (or not finite) as one without value, in the single-point
// and the array path alike, while CQaAltCvt keeps its own rule (only 9998 or
// more marks no value) and answers the interpolated value there.
TEST(Transformer, NodesBeyondAThousandMetresGiveNoCorrection) {
  struct Row {
    const char* name;
    float node;  // the north-east node of the one cell; the others hold 20 m
    bool corrected;
  };
  // The limit is on the magnitude and includes 1000 itself, on both sides of zero. 5000 and 9997
  // lie between the chain's limit and the 9998 of CQaAltCvt, where the two rules differ.
  const Row rows[] = {
      {"1000 m", 1000.0f, true},       {"-1000 m", -1000.0f, true}, {"1000.5 m", 1000.5f, false},
      {"5000 m", 5000.0f, false},      {"9997 m", 9997.0f, false},  {"-3e38", -3e38f, false},
      {"-infinity", -INFINITY, false},
  };
  for (const Row& row : rows) {
    // Same node order as in exampleGrid: south-west, south-east, north-west, north-east.
    float values[] = {20, 20, 20, row.node};
    CQaAltCvt grid;
    grid.Set_Cvt_Par(116, 39, 1, 1, 2, 2, values);
    const Transformer t(wgs84Geodetic(), wgs84Utm50(), nullptr, DatumDirection::sourceToDestination,
                        &grid, HeightStep::toLocal);
    // hand: the cell's centre takes a quarter of each node
    const double corrected = 100 - (60 + static_cast<double>(row.node)) / 4;
    Xyz single{116.5, 39.5, 100};
    const PointStatus status = t.transform(&single.x, &single.y, &single.z);
    std::vector<double> x{116.5}, y{39.5}, z{100};
    std::vector<PointStatus> statuses(1);
    t.transform(std::span<double>(x), std::span<double>(y), std::span<double>(z),
                std::span<PointStatus>(statuses));
    const PointStatus expected =
        row.corrected ? PointStatus::converted : PointStatus::noHeightCorrection;
    EXPECT_EQ(status, expected) << row.name;
    EXPECT_EQ(statuses[0], expected) << row.name << ", array";
    if (row.corrected) {
      EXPECT_NEAR(single.z, corrected, 1e-4) << row.name;
      EXPECT_NEAR(z[0], corrected, 1e-4) << row.name << ", array";
    }
    // Checked for refused nodes too: with 5000 m the class answers 5060 / 4 = 1265 although the
    // chain gave noHeightCorrection. The infinite node is left out.
    if (std::isfinite(row.node))
      EXPECT_EQ(grid.Get_Alt2Geo(116.5, 39.5), static_cast<float>((60 + row.node) / 4))
          << row.name << ": the class's own answer";
  }
}

TEST(Transformer, GeocentricSystemsAtEitherEnd) {
  const CQaGeoCvt xyz = geocentric(), geodetic = wgs84Geodetic();
  // The two transformers are each other's inverse, which lets one point go out and come back
  // below.
  const Transformer toXyz(geodetic, xyz), fromXyz(xyz, geodetic);
  // PROJ 9.1 +proj=cart +ellps=WGS84 of (117 E, 40 N, 100 m).
  Xyz p{117, 40, 100};
  ASSERT_EQ(toXyz.transform(&p.x, &p.y, &p.z), PointStatus::converted);
  EXPECT_NEAR(p.x, -2221277.5461, 1e-4);
  EXPECT_NEAR(p.y, 4359502.6477, 1e-4);
  EXPECT_NEAR(p.z, 4078049.8510, 1e-4);
  // p still holds the geocentric metres from the call above, so this must return the starting
  // point. 1e-10 degrees is about a hundredth of a millimetre on the ground.
  ASSERT_EQ(fromXyz.transform(&p.x, &p.y, &p.z), PointStatus::converted);
  EXPECT_NEAR(p.x, 117, 1e-10);
  EXPECT_NEAR(p.y, 40, 1e-10);
  EXPECT_NEAR(p.z, 100, 1e-6);

  // A height step needs heights: it is not taken for a geocentric destination.
  const CQaAltCvt grid = exampleGrid();
  EXPECT_FALSE(Transformer(geodetic, xyz, nullptr, DatumDirection::sourceToDestination, &grid,
                           HeightStep::toLocal)
                   .hasHeightStep());
  // Only the destination decides: a geocentric source still ends in a height that the grid can
  // correct.
  EXPECT_TRUE(Transformer(xyz, geodetic, nullptr, DatumDirection::sourceToDestination, &grid,
                          HeightStep::toLocal)
                  .hasHeightStep());
}

// Points interleaved as x, y, z records, statuses in a record of their own:
// the strides of proj_trans_generic.
// Arrays run through the vector kernels, whose sin / cos / atan2 differ from the
// C library's in the last bit: a batch value equals the single point's within
// four units in the last place of the earth's radius (5.7e-9 m; see
// BatchAgreementTest), a failed point's infinity exactly.
void expectBatchEqualsSingle(double batch, double single, std::size_t row) {
  // The difference of two infinities is NaN, which lies within no tolerance, so failed points are
  // compared directly.
  if (std::isinf(single))
    EXPECT_EQ(batch, single) << row;
  else
    EXPECT_NEAR(batch, single, 4 * std::numeric_limits<double>::epsilon() * 6.4e6) << row;
}

TEST(Transformer, StridedArraysMatchSinglePoints) {
  const Transformer transformer(wgs84Geodetic(), wgs84Utm50());
  // The last two lie 1.1 mm off the central meridian, which both paths keep.
  const Xyz input[] = {{116.5, 39.5, 10}, {116.5, 95, 10},      {118, -30, 0},        {kNaN, 1, 1},
                       {111.5, 0.5, -20}, {117.00000001, 0, 0}, {116.99999999, 40, 0}};
  constexpr std::size_t n = std::size(input);
  // The padding sets the statuses further apart than their own size. A batch path that wrote them
  // back to back would put them into the padding and fail the comparison by row.
  struct Record {
    PointStatus status;
    char padding[7];
  };
  std::vector<Xyz> points(input, input + n);
  std::vector<Record> records(n);
  // Strides are in bytes and lead from one x to the next x, hence sizeof(Xyz) for each coordinate.
  // Of the seven points, latitude 95 and the NaN longitude fail, which leaves 5.
  EXPECT_EQ(transformer.transform(n, &points[0].x, sizeof(Xyz), &points[0].y, sizeof(Xyz),
                                  &points[0].z, sizeof(Xyz), &records[0].status, sizeof(Record)),
            5u);
  // 1e-8 degrees at the equator is 1e-8 * 111320 * 0.9996, about 1.11 mm. A point snapped to the
  // meridian would have an easting of exactly 500000.
  EXPECT_GT(points[5].x - 500000, 0.001) << "kept off the meridian";
  for (std::size_t i = 0; i < n; ++i) {
    // Taken from input, since the batch call has already overwritten points.
    Xyz single = input[i];
    EXPECT_EQ(records[i].status, transformer.transform(&single.x, &single.y, &single.z)) << i;
    expectBatchEqualsSingle(points[i].x, single.x, i);
    expectBatchEqualsSingle(points[i].y, single.y, i);
    expectBatchEqualsSingle(points[i].z, single.z, i);
  }

  // Without heights and statuses: heights are 0 and only x and y come back.
  std::vector<double> x{116.5, 116.5}, y{39.5, 95};
  EXPECT_EQ(transformer.transform(2, x.data(), sizeof(double), y.data(), sizeof(double), nullptr, 0,
                                  nullptr, 0),
            1u);
  // Height 0 stands in for the null height pointer above, so both paths start from the same point.
  Xyz single{116.5, 39.5, 0};
  transformer.transform(&single.x, &single.y, &single.z);
  expectBatchEqualsSingle(x[0], single.x, 0);
  expectBatchEqualsSingle(y[0], single.y, 0);
  EXPECT_EQ(x[1], kInf);
}

TEST(Transformer, SeparateInputAndOutputArraysGiveTheInPlaceResult) {
  // Three blocks and a part, with failing points; y read from interleaved
  // records and one height for every point (stride 0), as a broadcast gives it.
  const CQaPar7Cvt par7 = examplePar7();
  const Transformer transformer(beijing54Gk20(), wgs84Utm50(), &par7,
                                DatumDirection::sourceToDestination, nullptr, HeightStep::toLocal);
  // 845 points: blocks 0..255, 256..511 and 512..767, then a part of 77. The failing indices 5,
  // 300 and 700 put one bad point into each full block, so a failure must not disturb its
  // neighbours there.
  const std::size_t n = 3 * 256 + 77;
  std::vector<double> x(n);
  std::vector<Xyz> records(n);
  const double height = 42.5;
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = 300000.0 + 311.0 * static_cast<double>(i);
    records[i].y = 4.0e6 + 977.0 * static_cast<double>(i);
  }
  x[5] = kNaN;
  records[300].y = kInf;
  records[700].y = 1e12;  // beyond the projection
  // Kept for the byte comparison at the end. memcmp is used there because x[5] is NaN, and
  // comparing the vectors by value would call even an unchanged x different.
  const std::vector<double> keepX = x;
  const std::vector<Xyz> keepRecords = records;

  std::vector<double> y(n);
  for (std::size_t i = 0; i < n; ++i) y[i] = records[i].y;
  std::vector<double> inPlaceX = x, inPlaceY = y, inPlaceZ(n, height);
  std::vector<PointStatus> inPlaceStatus(n);
  const std::size_t expected = transformer.transform(inPlaceX, inPlaceY, inPlaceZ, inPlaceStatus);
  ASSERT_EQ(expected, n - 3);

  std::vector<double> outX(n), outY(n), outZ(n);
  std::vector<PointStatus> status(n);
  // Pointer and byte stride for x, y and z in turn. Stride 0 makes every point read the same
  // height, which the in-place run imitates with a whole vector filled with it.
  const Transformer::Strided<const double> in{x.data(),    sizeof(double), &records[0].y,
                                              sizeof(Xyz), &height,        0};
  EXPECT_EQ(transformer.transform(n, in, {outX.data(), 8, outY.data(), 8, outZ.data(), 8},
                                  status.data(), sizeof(PointStatus)),
            expected);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(status[i], inPlaceStatus[i]) << i;
    // Exact equality, unlike the comparison of batch and single point: both runs are array runs
    // over the same values. Failed points compare equal as well, since they hold infinity and not
    // NaN.
    EXPECT_EQ(outX[i], inPlaceX[i]) << i;
    EXPECT_EQ(outY[i], inPlaceY[i]) << i;
    EXPECT_EQ(outZ[i], inPlaceZ[i]) << i;
  }
  // The input is only read.
  EXPECT_EQ(std::memcmp(x.data(), keepX.data(), n * sizeof(double)), 0);
  EXPECT_EQ(std::memcmp(records.data(), keepRecords.data(), n * sizeof(Xyz)), 0);

  // Without input heights the heights are 0; without output heights none are written.
  std::vector<double> zeroZ(n, 0.0), refX = x, refY = y;
  transformer.transform(refX, refY, zeroZ);
  EXPECT_EQ(transformer.transform(n, {x.data(), 8, &records[0].y, sizeof(Xyz), nullptr, 0},
                                  {outX.data(), 8, outY.data(), 8, outZ.data(), 8}, nullptr, 0),
            expected);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(outX[i], refX[i]) << i;
    EXPECT_EQ(outZ[i], zeroZ[i]) << i;
  }
  // Takes the y output in a call whose output heights are null. The fill of -1 would still be
  // there if the missing height array kept the other coordinates from being written.
  std::vector<double> untouched(n, -1.0);
  transformer.transform(n, in, {outX.data(), 8, untouched.data(), 8, nullptr, 0}, nullptr, 0);
  EXPECT_EQ(untouched[0], inPlaceY[0]);
  EXPECT_EQ(outX[n - 1], inPlaceX[n - 1]);
}

TEST(Transformer, EmptyAndMismatchedSpansConvertNothing) {
  const Transformer transformer(wgs84Geodetic(), wgs84Utm50());
  EXPECT_EQ(transformer.transform(0, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), 0u);
  std::vector<double> x{116.5, 117.5}, y{39.5}, z;
  // Two x against one y: a size mismatch returns 0 before any point is converted, instead of
  // handling the part that fits.
  EXPECT_EQ(transformer.transform(std::span<double>(x), std::span<double>(y)), 0u);
  EXPECT_EQ(x[0], 116.5);  // untouched
  y.push_back(40.5);
  // One status for two points is a mismatch too. The empty z is not: with two statuses the same
  // call converts both points, so an empty height span means no heights.
  std::vector<PointStatus> status(1);
  EXPECT_EQ(transformer.transform(x, y, z, status), 0u);
  status.resize(2);
  EXPECT_EQ(transformer.transform(x, y, z, status), 2u);
  EXPECT_EQ(status[1], PointStatus::converted);
}

TEST(Transformer, ThreadsGiveTheSameResultsAsOne) {
  const CQaPar7Cvt par7 = examplePar7();
  const Transformer transformer(beijing54Gk20(), wgs84Utm50(), &par7,
                                DatumDirection::sourceToDestination, nullptr, HeightStep::toLocal);
  std::vector<double> x, y, z;
  // 1001 does not divide by 3, so the threads cannot all get equal shares, and the failing point
  // sits in the middle rather than at an end.
  for (int i = 0; i < 1001; ++i) {
    x.push_back(400000 + 150.0 * i);
    y.push_back(i == 500 ? kNaN : 4300000 + 170.0 * i);
    z.push_back(i);
  }
  std::vector<double> x1 = x, y1 = y, z1 = z;
  std::vector<PointStatus> s1(x.size()), s3(x.size());
  // The last argument is the number of threads. The run with 1 works on copies, because the run
  // with 3 below needs the same untouched input.
  const std::size_t one = transformer.transform(x1, y1, z1, s1, 1);
  EXPECT_EQ(one, x.size() - 1);
  EXPECT_EQ(transformer.transform(x, y, z, s3, 3), one);
  EXPECT_EQ(x, x1);
  EXPECT_EQ(z, z1);
  EXPECT_EQ(s3, s1);
}

TEST(Transformer, CopiesKeepTheirOwnGridAndParameters) {
  const CQaPar7Cvt par7 = examplePar7();
  const CQaAltCvt grid = exampleGrid();
  // Held by pointer so that it can be destroyed before the copies are used.
  auto original = std::make_unique<Transformer>(wgs84Geodetic(), wgs84Utm50(), &par7,
                                                DatumDirection::destinationToSource, &grid,
                                                HeightStep::toEllipsoidal);
  Xyz expected{116.5, 39.5, 10};
  ASSERT_EQ(original->transform(&expected.x, &expected.y, &expected.z), PointStatus::converted);
  const Transformer copy(*original);
  // Starts without a datum or height step and with another destination, so the assignment has to
  // replace everything it holds.
  Transformer assigned(wgs84Geodetic(), wgs84Geodetic());
  assigned = *original;
  // From here a copy that still pointed into the original would read freed memory; the loop below
  // uses both copies only after this.
  original.reset();
  // The list needs one common pointer type: &copy is a pointer to const, &assigned is not, hence
  // the cast.
  for (const Transformer* t : {&copy, static_cast<const Transformer*>(&assigned)}) {
    EXPECT_TRUE(t->hasDatumStep());
    EXPECT_TRUE(t->hasHeightStep());
    Xyz p{116.5, 39.5, 10};
    ASSERT_EQ(t->transform(&p.x, &p.y, &p.z), PointStatus::converted);
    EXPECT_EQ(p.x, expected.x);
    EXPECT_EQ(p.y, expected.y);
    EXPECT_EQ(p.z, expected.z);
  }
}

}  // namespace
