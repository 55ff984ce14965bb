// Cvt_LBH2Prj / Cvt_Prj2LBH: the work by projection kind, height handling and
// return codes.
#include <gtest/gtest.h>
#include <qageocvt/QaGeoCvt.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

// Axes of 0 leave the choice to ellipsoid 0. Origin latitude and false northing stay 0, so a test
// needing them sets the converter up itself.
CQaGeoCvt make(int projection, double lon0Deg = 0, double fe = 0, double scale = 1) {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, projection, 0, 0, 0, lon0Deg * kDeg, fe, 0, scale, 0, nullptr);
  return cvt;
}

// Projected coordinates are plain degrees here, x for longitude and y for latitude.
TEST(Dispatch, GeodeticKindScalesDegrees) {
  const CQaGeoCvt cvt = make(0);
  double x, y, z, L, B, H;
  ASSERT_EQ(cvt.Cvt_LBH2Prj(kPi, kPi / 2, 10, &x, &y, &z), 1);
  EXPECT_EQ(x, 180);
  EXPECT_EQ(y, 90);
  EXPECT_EQ(z, 10);
  ASSERT_EQ(cvt.Cvt_Prj2LBH(117, 30, 5, &L, &B, &H), 1);
  EXPECT_DOUBLE_EQ(L, 2.0420352248333655);
  EXPECT_DOUBLE_EQ(B, 0.5235987755982988);
  EXPECT_EQ(H, 5);
  ASSERT_EQ(cvt.Cvt_Prj2LBH(1e6, -4000, 0, &L, &B, &H), 1);  // no range test
}

TEST(Dispatch, UtmWritesHeightOnlyOnSuccess) {
  // If the 0.5 were used, the point one degree east would lie about 48 km from the central
  // meridian instead of 96 km.
  const CQaGeoCvt utm = make(3, 117, 500000, 0.5 /* replaced by 0.9996 */);
  double x = -1, y = -1, z = -1;
  ASSERT_EQ(utm.Cvt_LBH2Prj(118 * kDeg, 30 * kDeg, 50, &x, &y, &z), 1);
  EXPECT_NEAR(x, 596450.15, 0.005);
  EXPECT_NEAR(y, 3319206.22, 0.005);
  EXPECT_EQ(z, 50);

  z = -1;
  EXPECT_EQ(utm.Cvt_LBH2Prj(127 * kDeg, 30 * kDeg, 50, &x, &y, &z), 0);  // 10° off
  EXPECT_GT(x, 596450.15);                                               // written all the same
  EXPECT_EQ(z, -1);

  double L = -1, B = -1, H = -1;
  EXPECT_EQ(utm.Cvt_Prj2LBH(500000, 3318785.35, 7, &L, &B, &H), 1);
  EXPECT_NEAR(B, 30 * kDeg, 1e-9);
  EXPECT_EQ(H, 7);
}

TEST(Dispatch, RangeErrorsLeaveEveryOutput) {
  const CQaGeoCvt tm = make(1);
  double x = -1, y = -2, z = -3;
  // 1.75 rad is about 100 degrees, beyond the pole. The three different start values would also
  // reveal swapped outputs.
  EXPECT_EQ(tm.Cvt_LBH2Prj(0.1, 1.75, 9, &x, &y, &z), 0);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -2);
  EXPECT_EQ(z, -3);
  const CQaGeoCvt unknownKind = make(17);  // acts as transverse Mercator
  EXPECT_EQ(unknownKind.Cvt_LBH2Prj(0.1, 1.75, 9, &x, &y, &z), 0);
  EXPECT_EQ(unknownKind.Cvt_LBH2Prj(0.1, 0.5, 9, &x, &y, &z), 1);
}

TEST(Dispatch, GeocentricKind) {
  const CQaGeoCvt xyz = make(5);
  double x, y, z, L, B, H;
  ASSERT_EQ(xyz.Cvt_LBH2Prj(0, 0, 0, &x, &y, &z), 1);
  EXPECT_EQ(x, 6378137);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
  // The equator point at longitude 0 gives exact angles, while the height is compared with a
  // tolerance for rounding.
  ASSERT_EQ(xyz.Cvt_Prj2LBH(6378137, 0, 0, &L, &B, &H), 1);
  EXPECT_EQ(L, 0);
  EXPECT_EQ(B, 0);
  EXPECT_NEAR(H, 0, 1e-9);
}

TEST(Dispatch, LambertDefaultsMapTheOriginToZero) {
  CQaGeoCvt lambert;
  // The scale argument carries both standard parallels for this kind: 40 * 1e8 + 50 stands for 40
  // and 50 degrees. The 0 after the major axis selects the default flattening.
  lambert.Set_Cvt_Par(0, 4, 6378137, 0, 45 * kDeg, 0, 0, 0, 4000000050, 0, nullptr);
  double x, y, z = -1;
  ASSERT_EQ(lambert.Cvt_LBH2Prj(0, 45 * kDeg, 12, &x, &y, &z), 1);
  EXPECT_NEAR(x, 0, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
  EXPECT_EQ(z, 12);
  // 2 rad is a latitude beyond the pole, which this kind refuses as well.
  EXPECT_EQ(lambert.Cvt_LBH2Prj(0, 2, 12, &x, &y, &z), 0);
}

}  // namespace
