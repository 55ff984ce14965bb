// The Lambert parallels packed into one number: the specified floor packing and
// the packing as written that geocvt loads with.
#include "geocvt/ParallelPacking.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "geocvt/LambertParallels.h"

namespace {

using namespace qageocvt;

TEST(ParallelPacking, EveryParallelWrittenWithThreeDecimalsComesBackAsWritten) {
  // Every thousandth of a degree from 0 to 89.999, read from its text as a file
  // gives it; hand: the unpacked P1 is the double nearest the text.
  int floorLosses = 0;
  for (int thousandths = 0; thousandths < 90000; ++thousandths) {
    char text[16];
    std::snprintf(text, sizeof text, "%d.%03d", thousandths / 1000, thousandths % 1000);
    const double p1 = std::atof(text);
    const StandardParallels written = unpackParallels(packParallelsAsWritten(p1, 47.25));
    ASSERT_EQ(written.first, p1) << text;
    ASSERT_EQ(written.second, 47.25) << text;
    if (unpackParallels(packParallels(p1, 47.25)).first != p1) ++floorLosses;
  }
  EXPECT_GT(floorLosses, 0) << "the specified floor packing loses some (33.3 among them)";
  EXPECT_EQ(unpackParallels(packParallels(33.3, 45)).first, 33.299) << "the specified packing";
  // More than three decimals are still cut, as the specified packing does.
  EXPECT_EQ(unpackParallels(packParallelsAsWritten(25.12345, 47)).first, 25.123);
  EXPECT_EQ(unpackParallels(packParallelsAsWritten(25.1239, 47)).first, 25.123);
}

TEST(ParallelPacking, AConverterTakesItsParallelsAsWritten) {
  CQaGeoCvt lambert;
  lambert.Set_Cvt_Par(0, 4, 6378137, 0, 0.6283185307179586, 1.8325957145940461, 0, 0,
                      packParallels(33.3, 45), 0, nullptr);
  setLambertParallelsAsWritten(&lambert, 33.3, 45);
  // Reference: PROJ 9 cct +proj=lcc +lat_1=33.3 +lat_2=45 +lat_0=36 +lon_0=105
  // +ellps=WGS84 on 110 40 gives 424575.3468 453590.7401 (33.299 gives 453590.1358).
  double x = 0, y = 0, z = 0;
  ASSERT_EQ(
      lambert.Cvt_LBH2Prj(110 * 0.017453292519943295, 40 * 0.017453292519943295, 0, &x, &y, &z), 1);
  EXPECT_NEAR(x, 424575.3468, 1e-3);
  EXPECT_NEAR(y, 453590.7401, 1e-3);

  CQaGeoCvt utm;
  utm.Set_Cvt_Par(0, 3, 0, 0, 0, 1.0, 500000, 0, 0.9996, 0, nullptr);
  setLambertParallelsAsWritten(&utm, 33.3, 45);
  double scale = 0, v[6];
  int e, p, h;
  utm.Get_Cvt_Par(&e, &p, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &scale, &h, nullptr);
  EXPECT_EQ(scale, 0.9996) << "other kinds are left alone";
}

}  // namespace
