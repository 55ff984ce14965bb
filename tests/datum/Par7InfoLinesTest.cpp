/*
 * Checks the text that describes a parameter set and its two coordinate systems, character by
 * character. Names come from tables indexed by a code, and the lines are built from CQaPar7Cvt and
 * CQaGeoCvt objects set up in each test. Blanks and digit counts are part of the expected result.
 */
#include "datum/Par7InfoLines.h"

#include <gtest/gtest.h>

#include "geocvt/GeoConstants.h"

using namespace qageocvt;

namespace {

TEST(Par7InfoLines, Names) {
  struct Case {
    int code;
    const char* ellipsoid;
    const char* projection;
  };
  // The calculator's name tables; codes out of range show the last entry.
  const Case cases[] = {
      {-1, "NoDefine", "NoDefine"},
      {0, "WGS84", "Geodetic(Lon/Lat)"},
      {1, "Beijing54", "TransverseMercator"},
      {2, "Xi'an1980", "GaussKruger"},
      {3, "China2000", "UTM"},
      {4, "UserDefine", "NoDefine"},
      {5, "NoDefine", "NoDefine"},
      {6, "NoDefine", "NoDefine"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(par7EllipsoidName(c.code), c.ellipsoid) << "code " << c.code;
    EXPECT_STREQ(par7ProjectionName(c.code), c.projection) << "code " << c.code;
  }
}

TEST(Par7InfoLines, ParameterLineAfterDxOnePointFive) {
  CQaPar7Cvt cvt;
  // Shifts show six decimals, rotations and scale nine decimals with a three-digit exponent. The
  // first line ends in a blank before the line break.
  cvt.Set_Cvt_Par(1.5, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(par7ParameterLine(cvt),
            "Dx:1.500000 Dy:0.000000 Dz:0.000000 \n"
            "Rx:0.000000000e+000 Ry:0.000000000e+000 Rz:0.000000000e+000 Scale:0.000000000e+000");
  cvt.Set_Cvt_Par(-12.5, 130.25, 65, 1.5e-5, -2e-5, 3.25e-5, -4e-6);
  EXPECT_EQ(par7ParameterLine(cvt),
            "Dx:-12.500000 Dy:130.250000 Dz:65.000000 \n"
            "Rx:1.500000000e-005 Ry:-2.000000000e-005 Rz:3.250000000e-005 Scale:-4.000000000e-006");
}

TEST(Par7InfoLines, SystemLines) {
  // A default object is WGS84 with geodetic coordinates and zero offsets. The source line has a
  // blank after each colon, the destination line only after NorthF.
  const CQaGeoCvt wgs84;
  EXPECT_EQ(par7DestinationSystemLine(wgs84),
            "Sys:WGS84  Prj:Geodetic(Lon/Lat)  Meridian:0.000000 EastF:0.000000 NorthF: 0.000000");
  EXPECT_EQ(par7SourceSystemLine(wgs84),
            "Sys: WGS84  Prj: Geodetic(Lon/Lat)  Meridian: 0.000000 EastF: 0.000000 NorthF: "
            "0.000000");
  CQaGeoCvt gk;
  // The meridian goes in as radians and is shown in degrees, so 117 * kDegToRad must come out as
  // 117.000000.
  gk.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kDegToRad, 500000, 0, 1, 0, "");
  EXPECT_EQ(par7SourceSystemLine(gk),
            "Sys: Beijing54  Prj: GaussKruger  Meridian: 117.000000 EastF: 500000.000000 "
            "NorthF: 0.000000");
}

}  // namespace
