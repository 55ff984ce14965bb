// CQaAltCvt: unit rule, bilinear interpolation, no-value nodes, ownership.
#include <qageocvt/QaAltCvt.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/CapturedDiagnostics.h"

namespace {

// Some expectations below compare products with this factor exactly, so changing even its last
// digit can make them fail.
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;

// The grid description as Get_Cvt_Par hands it out. The values member is the pointer received from
// the object, not a copy, and is null when the object holds no grid.
struct Geometry {
  double lon0, lat0, dLon, dLat;
  int nLon, nLat;
  float* values;
};

Geometry geometryOf(CQaAltCvt& cvt) {
  Geometry g{};
  cvt.Get_Cvt_Par(&g.lon0, &g.lat0, &g.dLon, &g.dLat, &g.nLon, &g.nLat, &g.values);
  return g;
}

// 3 x 3 nodes from (100, 30) degrees, spacing 1 degree; values grow so that every
// cell and every corner gives a different answer.
std::vector<float> threeByThree() {
  // Longitude runs fastest and rows go north, so the node in column i and row j is at index 3 * j
  // + i. The node at (101, 32) is index 7, value 128.
  return {1, 2, 4, 8, 16, 32, 64, 128, 256};
}

// The vector dies when this returns. The grid stays usable because Set_Cvt_Par copies the values.
CQaAltCvt degreeGrid(std::vector<float> values) {
  CQaAltCvt cvt;
  cvt.Set_Cvt_Par(100.0, 30.0, 1.0, 1.0, 3, 3, values.data());
  return cvt;
}

TEST(AltCvt, DefaultObjectAnswersZeroEverywhere) {
  CQaAltCvt cvt;
  const Geometry g = geometryOf(cvt);
  EXPECT_EQ(g.lon0, 0.0);
  EXPECT_EQ(g.dLat, 0.0);
  EXPECT_EQ(g.nLon, 0);
  EXPECT_EQ(g.nLat, 0);
  EXPECT_EQ(g.values, nullptr);
  EXPECT_STREQ(cvt.GetFilePN(), "");
  // The points cover both readings of a query: (1.9, 0.5) is small enough to be taken as radians,
  // (100.5, 30.5) is not.
  const double points[][2] = {{0, 0}, {1.9, 0.5}, {100.5, 30.5}, {-170, -80}};
  for (const auto& p : points) {
    EXPECT_EQ(cvt.Get_Alt2Geo(p[0], p[1]), 0.0f) << p[0] << "," << p[1];
    // Starting from -1 shows that the conversion writes its result even when there is no
    // correction to apply.
    double out = -1;
    cvt.Cvt_Alt2Geo(p[0], p[1], 123.25, &out);
    EXPECT_EQ(out, 123.25);
    cvt.Cvt_Geo2Alt(p[0], p[1], -7.5, &out);
    EXPECT_EQ(out, -7.5);
  }
}

// An origin counts as radians only if the longitude is strictly within pi and the latitude
// strictly within pi/2. The spacings then follow the origin's unit and are never judged
// themselves: origin (1.5, 0.5) with spacing 0.25 becomes about (85.94, 28.65) with 14.32.
TEST(AltCvt, UnitRuleDecidesByOriginOnly) {
  struct Case {
    const char* name;
    double lon0, lat0, dLon, dLat;
    double wantLon0, wantLat0, wantDLon, wantDLat;  // hand calculation with 180/pi
  };
  const Case cases[] = {
      {"origin 0,0 is radians", 0.0, 0.0, 0.1, 0.1, 0.0, 0.0, 0.1 * kRadToDeg, 0.1 * kRadToDeg},
      {"100,30 is degrees", 100.0, 30.0, 0.5, 0.5, 100.0, 30.0, 0.5, 0.5},
      {"lon 3.2 outside window", 3.2, 0.5, 0.5, 0.5, 3.2, 0.5, 0.5, 0.5},
      {"lat 1.6 outside window", 0.5, 1.6, 0.5, 0.5, 0.5, 1.6, 0.5, 0.5},
      {"degrees near origin taken as radians", 1.5, 0.5, 0.25, 0.125, 1.5 * kRadToDeg,
       0.5 * kRadToDeg, 0.25 * kRadToDeg, 0.125 * kRadToDeg},
      {"lon exactly -pi is degrees", -3.141592653589793, 0.0, 1, 1, -3.141592653589793, 0, 1, 1},
      {"lat exactly pi/2 is degrees", 0.0, 1.5707963267948966, 1, 1, 0, 1.5707963267948966, 1, 1},
  };
  std::vector<float> values(4, 1.0f);
  for (const Case& c : cases) {
    CQaAltCvt cvt;
    cvt.Set_Cvt_Par(c.lon0, c.lat0, c.dLon, c.dLat, 2, 2, values.data());
    const Geometry g = geometryOf(cvt);
    EXPECT_EQ(g.lon0, c.wantLon0) << c.name;
    EXPECT_EQ(g.lat0, c.wantLat0) << c.name;
    EXPECT_EQ(g.dLon, c.wantDLon) << c.name;
    EXPECT_EQ(g.dLat, c.wantDLat) << c.name;
    EXPECT_EQ(g.nLon, 2) << c.name;
    EXPECT_EQ(g.nLat, 2) << c.name;
  }
}

// The offset from the origin divided by the spacing gives a cell and a fraction, which weight the
// cell's four corners. For (101.25, 31.75) that is cell (1, 1) with fx 0.25 and fy 0.75, so 3 + 2
// + 72 + 48 = 125. Less than one spacing west or south of the origin, the first cell is extended
// with a negative fraction; the last column and row start no cell and answer 0.
TEST(AltCvt, BilinearInterpolationOnThreeByThreeGrid) {
  CQaAltCvt cvt = degreeGrid(threeByThree());
  const double eps = 1e-6;
  struct Case {
    const char* name;
    double lon, lat;
    double want;  // hand calculation of the bilinear formula
  };
  const Case cases[] = {
      {"centre of first cell: mean of 1,2,8,16", 100.5, 30.5, 6.75},
      {"node (1,1)", 101.0, 31.0, 16.0},
      {"first node", 100.0, 30.0, 1.0},
      {"just inside NE corner of last cell", 102.0 - eps, 32.0 - eps,
       (eps * eps) * 16 + (1 - eps) * eps * 32 + eps * (1 - eps) * 128 +
           (1 - eps) * (1 - eps) * 256},
      {"last column answers 0", 102.0, 30.5, 0.0},
      {"last row answers 0", 100.5, 32.0, 0.0},
      {"beyond the grid answers 0", 103.5, 30.5, 0.0},
      {"half a spacing west: fx = -0.5 from the first cell", 99.5, 30.0, 1.5 * 1 - 0.5 * 2},
      {"half a spacing south: fy = -0.5", 100.0, 29.5, 1.5 * 1 - 0.5 * 8},
      {"one spacing west answers 0", 99.0, 30.5, 0.0},
      {"second row, second column cell", 101.25, 31.75,
       0.75 * 0.25 * 16 + 0.25 * 0.25 * 32 + 0.75 * 0.75 * 128 + 0.25 * 0.75 * 256},
  };
  for (const Case& c : cases) {
    const float n = cvt.Get_Alt2Geo(c.lon, c.lat);
    // The answer is a float, so the tolerance grows with the expected value but never drops below
    // 2e-5, which also serves the rows that expect 0.
    EXPECT_NEAR(n, c.want, 2e-5 * std::max(1.0, std::fabs(c.want))) << c.name;
    // The opposite correction has to be the exact negative. A zero passes too, because 0.0 and
    // -0.0 compare equal.
    EXPECT_EQ(cvt.Get_Geo2Alt(c.lon, c.lat), -n) << c.name;
  }
}

TEST(AltCvt, RadiansAndDegreesGiveTheSameValue) {
  CQaAltCvt cvt = degreeGrid(threeByThree());
  const double points[][2] = {{100.5, 30.5}, {101.3, 31.9}, {100.01, 30.99}};
  for (const auto& p : points) {
    const float degrees = cvt.Get_Alt2Geo(p[0], p[1]);
    // The grid is held in degrees while the query comes in radians: 100.5 and 30.5 degrees are
    // about 1.754 and 0.532, inside the radian window, so the query is converted before the
    // lookup.
    const float radians = cvt.Get_Alt2Geo(p[0] * kDegToRad, p[1] * kDegToRad);
    // Without this check two zeros from a failed lookup would count as agreement.
    EXPECT_NE(degrees, 0.0f);
    EXPECT_NEAR(radians, degrees, 1e-4) << p[0] << "," << p[1];
  }
}

// A node has no value when it is 9998 or more, or not finite. One such corner silences the whole
// cell, since any weighted sum with it would be meaningless. Large negative values stay valid:
// with -9997 at node 0 the centre gives (-9997 + 2 + 8 + 16) / 4 = -2492.75.
TEST(AltCvt, NoValueNodes) {
  struct Case {
    const char* name;
    int node;
    float value;
    bool answers;
  };
  const Case cases[] = {
      {"corner at 9998", 4, 9998.0f, false},
      {"corner above 9998", 1, 1e30f, false},
      {"corner just below 9998", 4, 9997.999f, true},
      {"corner NaN", 3, NAN, false},
      {"corner +inf", 0, INFINITY, false},
      {"corner -inf", 1, -INFINITY, false},
      {"corner -9997", 0, -9997.0f, true},
  };
  for (const Case& c : cases) {
    std::vector<float> values = threeByThree();
    values[static_cast<std::size_t>(c.node)] = c.value;
    CQaAltCvt cvt = degreeGrid(values);
    const float n = cvt.Get_Alt2Geo(100.5, 30.5);  // cell (0,0): nodes 0, 1, 3, 4
    if (c.answers) {
      const double want = (values[0] + values[1] + values[3] + values[4]) / 4.0;
      EXPECT_NEAR(n, want, 1e-3) << c.name;
    } else {
      EXPECT_EQ(n, 0.0f) << c.name;
      double out = 0;
      // With no correction available the height passes through unchanged, and the call gives no
      // sign of it.
      cvt.Cvt_Alt2Geo(100.5, 30.5, 55.5, &out);
      EXPECT_EQ(out, 55.5) << c.name;
    }
  }
  // A cell away from the no-value node keeps answering.
  std::vector<float> values = threeByThree();
  // Node 0 is a corner of the first cell only. The query below uses nodes 4, 5, 7 and 8, whose
  // mean is 108.
  values[0] = 9998.0f;
  EXPECT_NEAR(degreeGrid(values).Get_Alt2Geo(101.5, 31.5), (16 + 32 + 128 + 256) / 4.0, 1e-3);
}

// Two columns by three rows with different spacings expose a swapped axis or a wrong row length.
// The first query must give 0 + 3.75 + 12.5 + 125 = 141.25.
TEST(AltCvt, UnequalSpacingsMeasureEachAxisInItsOwnSpacing) {
  std::vector<float> values = {0, 10, 100, 1000, 3, 7};  // 2 columns x 3 rows
  CQaAltCvt cvt;
  cvt.Set_Cvt_Par(100.0, 30.0, 0.5, 0.25, 2, 3, values.data());
  // Hand calculation: fx = 0.5, fy = 0.25 in the first cell.
  EXPECT_NEAR(cvt.Get_Alt2Geo(100.25, 30.0625),
              0.5 * 0.75 * 0 + 0.5 * 0.75 * 10 + 0.5 * 0.25 * 100 + 0.5 * 0.25 * 1000, 1e-4);
  // The last row answers 0, so node 4 is approached from just below latitude 30.5. The tiny
  // offsets in the last entry show that rounding near a node does not disturb the result.
  const double nodes[][3] = {{100.0, 30.0, 0},
                             {100.0, 30.5 - 1e-9, 3},
                             {100.0, 30.25, 100},
                             {100.0 + 1e-12, 30.25 + 1e-12, 100}};
  for (const auto& n : nodes)
    EXPECT_NEAR(cvt.Get_Alt2Geo(n[0], n[1]), n[2], 1e-4) << n[0] << "," << n[1];
}

TEST(AltCvt, ConversionsAddAndSubtractTheCorrection) {
  CQaAltCvt cvt = degreeGrid(threeByThree());
  const double lon = 100.3, lat = 31.7;
  const float n = cvt.Get_Alt2Geo(lon, lat);
  // The correction here is about 61.36. Were it 0, the checks below would pass without proving
  // that anything was added or subtracted.
  ASSERT_GT(n, 1.0f);
  double geo = 0, alt = 0;
  cvt.Cvt_Alt2Geo(lon, lat, 12.345, &geo);
  // The float correction is widened to double before it is added, so the sum can be compared
  // exactly.
  EXPECT_EQ(geo, 12.345 + static_cast<double>(n));
  cvt.Cvt_Geo2Alt(lon, lat, geo, &alt);
  EXPECT_NEAR(alt, 12.345, 1e-12);
}

TEST(AltCvt, DegenerateGridsAndQueriesAnswerZero) {
  std::vector<float> values = threeByThree();
  struct Case {
    const char* name;
    double dLon, dLat;
    int nLon, nLat;
    double lon, lat;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each point is chosen so that only the intended rule can refuse it. With dLat -1, latitude 29.5
  // would give fraction 0.5 in the first cell; with one column, longitude 99.5 would still fall in
  // column 0; and two counts of -3 multiply to a plausible 9. The far point gives a cell number
  // that fits no integer type.
  const Case cases[] = {
      {"zero dLon", 0, 1, 3, 3, 100.5, 30.5},     {"negative dLat", 1, -1, 3, 3, 100.5, 29.5},
      {"NaN spacing", nan, 1, 3, 3, 100.5, 30.5}, {"one column", 1, 1, 1, 3, 99.5, 30.5},
      {"one row", 1, 1, 3, 1, 100.5, 29.5},       {"negative count", 1, 1, -3, -3, 100.5, 30.5},
      {"NaN point", 1, 1, 3, 3, nan, 30.5},       {"infinite point", 1, 1, 3, 3, 100.5, inf},
      {"far point", 1, 1, 3, 3, 1e300, 30.5},
  };
  for (const Case& c : cases) {
    CQaAltCvt cvt;
    cvt.Set_Cvt_Par(100.0, 30.0, c.dLon, c.dLat, c.nLon, c.nLat, values.data());
    EXPECT_EQ(cvt.Get_Alt2Geo(c.lon, c.lat), 0.0f) << c.name;
  }
  CQaAltCvt nullValues;
  nullValues.Set_Cvt_Par(100.0, 30.0, 1, 1, 3, 3, nullptr);
  EXPECT_EQ(geometryOf(nullValues).values, nullptr);
  EXPECT_EQ(nullValues.Get_Alt2Geo(100.5, 30.5), 0.0f);
}

// The pointer passed in is the object's own array, so the new copy has to be made before the old
// array is released. The origin lies outside the radian window, so the geometry is not converted a
// second time.
TEST(AltCvt, OwnArrayPassedBackKeepsItsValues) {
  CQaAltCvt cvt = degreeGrid(threeByThree());
  Geometry g = geometryOf(cvt);
  cvt.Set_Cvt_Par(g.lon0, g.lat0, g.dLon, g.dLat, g.nLon, g.nLat, g.values);
  g = geometryOf(cvt);
  ASSERT_NE(g.values, nullptr);
  const std::vector<float> want = threeByThree();
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(g.values[i], want[i]) << "node " << i;
  EXPECT_EQ(g.lon0, 100.0);
  EXPECT_NEAR(cvt.Get_Alt2Geo(100.5, 30.5), 6.75, 1e-5);
}

TEST(AltCvt, SetCopiesTheCallersArray) {
  std::vector<float> values = threeByThree();
  CQaAltCvt cvt = degreeGrid(values);
  // Zeroing the caller's array would change the answer below if the object had kept the pointer.
  values.assign(values.size(), 0.0f);
  EXPECT_NEAR(cvt.Get_Alt2Geo(100.5, 30.5), 6.75, 1e-5);
  EXPECT_NE(geometryOf(cvt).values, values.data());
}

TEST(AltCvt, CopiesAreIndependent) {
  // The original lives on the heap so that it can be destroyed while its copies are still in use.
  auto original = std::make_unique<CQaAltCvt>(degreeGrid(threeByThree()));
  CQaAltCvt copied(*original);
  CQaAltCvt assigned;
  assigned = *original;
  EXPECT_NE(geometryOf(copied).values, geometryOf(*original).values);

  std::vector<float> other(4, 500.0f);
  // The original is changed first and destroyed afterwards. A shared array would show up as 500 in
  // the copies, or as a read of released memory.
  original->Set_Cvt_Par(100.0, 30.0, 1.0, 1.0, 2, 2, other.data());
  EXPECT_NEAR(original->Get_Alt2Geo(100.5, 30.5), 500.0, 1e-4);
  original.reset();
  for (CQaAltCvt* c : {&copied, &assigned}) {
    EXPECT_NEAR(c->Get_Alt2Geo(100.5, 30.5), 6.75, 1e-5);
    EXPECT_EQ(geometryOf(*c).nLon, 3);
  }
  assigned = assigned;  // self-assignment keeps the grid
  EXPECT_NEAR(assigned.Get_Alt2Geo(101.5, 31.5), 108.0, 1e-4);
}

TEST(AltCvt, GridsBeyondTheSizeLimitAreNotTaken) {
  // 100000 x 100000 values would be 40 GB: the object keeps an empty grid and
  // never reads the caller's (small) array.
  std::vector<float> small(4, 1.0f);
  // Starting from a working grid shows that the refused call also drops the old values. The counts
  // are stored as passed, so a large nLon does not imply that values exist.
  CQaAltCvt cvt = degreeGrid(threeByThree());
  cvt.Set_Cvt_Par(100.0, 30.0, 1.0, 1.0, 100000, 100000, small.data());
  const Geometry g = geometryOf(cvt);
  EXPECT_EQ(g.values, nullptr);
  EXPECT_EQ(g.nLon, 100000);
  EXPECT_EQ(cvt.Get_Alt2Geo(100.5, 30.5), 0.0f);
}

// Without a display (or in a build without dialogs) the dialog cannot be shown:
// the call answers 0, says why on the diagnostics sink and leaves the grid alone.
TEST(AltCvt, DialogWithoutADisplayAnswersZeroAndKeepsTheGrid) {
  // Removes an environment variable for the length of the test and puts it back in the destructor,
  // which also runs when an assertion leaves the test early.
  struct SavedVariable {
    explicit SavedVariable(const char* name) : name(name) {
      // The text is copied before the variable is removed, because the pointer from getenv may not
      // survive unsetenv.
      if (const char* value = std::getenv(name)) old = value;
      ::unsetenv(name);
    }
    ~SavedVariable() {
      // A variable that was not set before stays unset, which differs from being set to an empty
      // text.
      if (old) ::setenv(name, old->c_str(), 1);
    }
    const char* name;
    std::optional<std::string> old;
  };
  // All three variables must be gone before the dialog is requested, since each can lead Qt to a
  // display or a platform plugin.
  const SavedVariable platform("QT_QPA_PLATFORM"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
  qageocvt::test::CapturedDiagnostics diagnostics;
  CQaAltCvt cvt = degreeGrid(threeByThree());
  EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 0);
  EXPECT_NE(diagnostics.text().find("dialog"), std::string::npos) << diagnostics.text();
  EXPECT_NEAR(cvt.Get_Alt2Geo(100.5, 30.5), 6.75, 1e-5);
}

}  // namespace
