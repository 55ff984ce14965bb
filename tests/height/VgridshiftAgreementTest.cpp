// Bilinear interpolation against PROJ's vgridshift on the same grid (GTX).
#include <qageocvt/QaAltCvt.h>

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <random>
#include <vector>

#include "height/GtxFile.h"
#include "support/GtxFile.h"
#include "support/TempDir.h"

namespace {

// PROJ is given longitude and latitude in radians, while Cvt_Geo2Alt gets the same point in
// degrees.
constexpr double kDegToRad = 0.017453292519943295;

TEST(VgridshiftAgreement, InterpolationMatchesProjWithinOneMicrometre) {
  // A 41 x 31 grid from (113.5, 37.25) with unequal spacings; values between -7
  // and 7 m so that float rounding of the result stays below 5e-7 m.
  const int nLon = 41, nLat = 31;
  // The last node, i = 40 and j = 30, lies at 113.5 + 40 * 0.125 = 118.5 and 37.25 + 30 * 0.1 =
  // 40.25.
  const double lon0 = 113.5, lat0 = 37.25, dLon = 0.125, dLat = 0.1;
  std::vector<float> values(static_cast<std::size_t>(nLon) * nLat);
  // Longitude runs fastest, so node (i, j) is element j * 41 + i; (2, 1) is element 43. The GTX
  // file and the grid object both take this array.
  for (int j = 0; j < nLat; ++j)
    for (int i = 0; i < nLon; ++i)
      values[static_cast<std::size_t>(j) * nLon + i] =
          static_cast<float>(6.5 * std::sin(0.31 * i + 0.17 * j) * std::cos(0.11 * i - 0.23 * j));

  qageocvt::test::TempDir dir;
  const qageocvt::GridView view{lon0, lat0, dLon, dLat, nLon, nLat, values};
  ASSERT_EQ(qageocvt::writeGtxFile(dir.file("test.gtx"), view), 0);
  CQaAltCvt grid;
  grid.Set_Cvt_Par(lon0, lat0, dLon, dLat, nLon, nLat, values.data());

  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = qageocvt::test::createVgridshift(ctx, dir.path(), "test.gtx");
  ASSERT_NE(pj, nullptr) << proj_errno_string(proj_context_errno(ctx));

  std::mt19937 random(11);
  // Stopping 1e-9 degrees short of the last node keeps each point inside a cell that has nodes on
  // all four corners. The fixed seed repeats the same points on every run.
  std::uniform_real_distribution<double> lon(lon0, lon0 + (nLon - 1) * dLon - 1e-9);
  std::uniform_real_distribution<double> lat(lat0, lat0 + (nLat - 1) * dLat - 1e-9);
  double worst = 0;
  for (int k = 0; k < 5000; ++k) {
    const double lonDeg = lon(random), latDeg = lat(random), h = 100.0;
    PJ_COORD c = proj_coord(lonDeg * kDegToRad, latDeg * kDegToRad, h, 0);
    const PJ_COORD out = proj_trans(pj, PJ_FWD, c);
    // PROJ marks a failed transformation with infinite coordinates, so this tells a failure from a
    // mere difference in height.
    ASSERT_TRUE(std::isfinite(out.xyz.z)) << lonDeg << "," << latDeg;
    double ours = 0;
    grid.Cvt_Geo2Alt(lonDeg, latDeg, h, &ours);
    worst = std::max(worst, std::fabs(ours - out.xyz.z));
    ASSERT_NEAR(ours, out.xyz.z, 1e-6) << "point " << k << " at " << lonDeg << "," << latDeg;
  }
  RecordProperty("worst_difference_m", std::to_string(worst));
  proj_destroy(pj);
  proj_context_destroy(ctx);
}

}  // namespace
