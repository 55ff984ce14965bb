// The converter's parameter set, its tables, copies and static look-ups.
#include <gtest/gtest.h>
#include <qageocvt/QaGeoCvt.h>

#include <cmath>
#include <cstring>
#include <string>

#include "support/ParameterSets.h"

namespace {

using qageocvt::test::GeoCvtParameters;
using qageocvt::test::parametersOf;

constexpr double kPi = 3.141592653589793;

TEST(ParameterSet, DefaultObject) {
  const CQaGeoCvt cvt;
  const GeoCvtParameters p = parametersOf(cvt);
  EXPECT_EQ(p.ellipsoid, 0);
  EXPECT_EQ(p.projection, 0);
  EXPECT_EQ(p.a, 6378137);
  EXPECT_EQ(p.b, 6356752.314245179);
  EXPECT_EQ(p.lat0, 0);
  EXPECT_EQ(p.lon0, 0);
  EXPECT_EQ(p.fe, 0);
  EXPECT_EQ(p.fn, 0);
  EXPECT_EQ(p.scale, 1);
  EXPECT_EQ(p.elevationId, 0);
  EXPECT_STREQ(p.heightFile, "");
  EXPECT_STREQ(cvt.GetFilePN(), "");
}

// Shows which arguments survive Set_Cvt_Par. Ellipsoids 1 to 3 overwrite the axes, even the
// nonzero 1 and 1 of the second row. Projection 2 turns the passed 5 into 1 and projection 3 turns
// 2 into 0.9996, whereas projection 1 keeps 0.9999.
TEST(ParameterSet, TableAxesAndScaleReplaceTheCallers) {
  struct Case {
    const char* name;
    int ellipsoid, projection;
    double a, b, scale;
    double wantA, wantB, wantScale;
  };
  // Axes from the ellipsoid table; scale 1 for Gauss-Kruger, 0.9996 for UTM.
  const Case cases[] = {
      {"Beijing54 Gauss-Kruger", 1, 2, 0, 0, 5, 6378245, 6356863.018773047, 1},
      {"Xi'an1980 UTM", 2, 3, 1, 1, 2, 6378140, 6356755.288157528, 0.9996},
      {"China2000 TM", 3, 1, 0, 0, 0.9999, 6378137, 6356752.3141, 0.9999},
      {"user axes kept", 4, 1, 6378000, 6357000, 1, 6378000, 6357000, 1},
      {"unknown ellipsoid kind acts as user", 9, 1, 6378000, 6357000, 1, 6378000, 6357000, 1},
  };
  for (const Case& c : cases) {
    CQaGeoCvt cvt;
    cvt.Set_Cvt_Par(c.ellipsoid, c.projection, c.a, c.b, 0, 0, 0, 0, c.scale, 0, nullptr);
    const GeoCvtParameters p = parametersOf(cvt);
    EXPECT_EQ(p.a, c.wantA) << c.name;
    EXPECT_EQ(p.b, c.wantB) << c.name;
    EXPECT_EQ(p.scale, c.wantScale) << c.name;
  }
}

// One object keeps the transverse Mercator and ellipsoid values apart. A scale of 0 makes the
// first block refuse the whole set, so the getter still reports WGS84, origin 0 and scale 1,
// although the ellipsoid block has taken the Beijing54 axes.
TEST(ParameterSet, RejectedTransverseMercatorBlockKeepsDefaultsButGeocentricUsesTheAxes) {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(1, 0, 0, 0, 0.5, 1.0, 10, 20, 0 /* scale rejected */, 0, nullptr);
  const GeoCvtParameters p = parametersOf(cvt);
  EXPECT_EQ(p.a, 6378137);
  EXPECT_EQ(p.b, 6356752.314245179);
  EXPECT_EQ(p.lat0, 0);
  EXPECT_EQ(p.lon0, 0);
  EXPECT_EQ(p.scale, 1);
  double X, Y, Z, x, y, z;
  // At longitude 0, latitude 0 and height 0 the geocentric X is the semi-major axis itself, which
  // reveals the axes in use.
  cvt.Cvt_LBH2CXYZ(0, 0, 0, &X, &Y, &Z);
  EXPECT_EQ(X, 6378245);  // Beijing54 axes in the ellipsoid block
  // Projection 0 gives back degrees, so a longitude of pi becomes 180.
  ASSERT_EQ(cvt.Cvt_LBH2Prj(kPi, kPi / 2, 10, &x, &y, &z), 1);
  EXPECT_DOUBLE_EQ(x, 180);
}

// For projection 4 the b argument may be a semi-minor axis, a flattening or 0, and it reads back
// as the flattening: (6378137 - 6356752.314) / 6378137 is about 0.0033528. The packed 2550000047
// is 25.5 * 100000 * 1000 + 47.
TEST(ParameterSet, LambertFlatteningAndParallels) {
  struct Case {
    const char* name;
    double b;
    double packed;
    double wantF;
    double wantPacked;
  };
  const Case cases[] = {
      {"semi-minor axis turned into the flattening", 6356752.314245179, 4000000050,
       (6378137 - 6356752.314245179) / 6378137, 4000000050},
      {"zero stands for WGS84's flattening", 0, 4000000050, 0.0033528106647474805, 4000000050},
      {"25.5 and 47", 0.0033528106647474805, 2550000047, 0.0033528106647474805, 2550000047},
  };
  for (const Case& c : cases) {
    CQaGeoCvt cvt;
    cvt.Set_Cvt_Par(0, 4, 6378137, c.b, 0.5, 0.1, 0, 0, c.packed, 0, nullptr);
    const GeoCvtParameters p = parametersOf(cvt);
    EXPECT_EQ(p.projection, 4) << c.name;
    EXPECT_DOUBLE_EQ(p.b, c.wantF) << c.name;
    EXPECT_EQ(p.scale, c.wantPacked) << c.name;
  }
}

TEST(ParameterSet, FirstParallelComesBackTruncatedToThousandths) {
  // 36.2° stored as radians reads back as 36.199999999999996, which packs to 36.199.
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 4, 6378137, 0, 0.6, 0, 0, 0, std::floor(36.2 * 100000) * 1000 + 40, 0,
                  nullptr);
  // Dividing by 100000 leaves whole thousandths of a degree: 3619900040 gives 36199, hence 36.199.
  // The last three digits hold the second parallel, which the truncation does not touch.
  const double packed = parametersOf(cvt).scale;
  EXPECT_DOUBLE_EQ(std::floor(packed / 100000) / 1000, 36.199);
  EXPECT_NEAR(packed - std::floor(packed / 1000) * 1000, 40, 1e-9);
}

TEST(ParameterSet, HeightFileText) {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 3, 0, 0, 0, 0, 0, 0, 1, 7, "/data/h.grd");
  cvt.Set_Cvt_Par(0, 3, 0, 0, 0, 0, 0, 0, 1, 7, nullptr);  // null keeps the text
  EXPECT_STREQ(parametersOf(cvt).heightFile, "/data/h.grd");
  EXPECT_EQ(parametersOf(cvt).elevationId, 7);

  int i;
  double d;
  cvt.Get_Cvt_Par(&i, &i, &d, &d, &d, &d, &d, &d, &d, &i, nullptr);  // null skips the copy

  const std::string longText(400, 'x');  // cut at 255 characters
  cvt.Set_Cvt_Par(0, 3, 0, 0, 0, 0, 0, 0, 1, 0, longText.c_str());
  EXPECT_EQ(std::string(parametersOf(cvt).heightFile), longText.substr(0, 255));
}

TEST(ParameterSet, CopiesAreIndependent) {
  CQaGeoCvt lambert;
  lambert.Set_Cvt_Par(0, 4, 6378137, 0, 0.7, 0.2, 100, 200, 4000000050, 3, "a");
  // Built on the heap so that it can be destroyed before the other two objects are used. If
  // assignment shared state with it, the conversion through assigned would read freed memory.
  auto copy = std::make_unique<CQaGeoCvt>(lambert);
  CQaGeoCvt assigned;
  assigned = *copy;
  copy.reset();  // destroying one copy leaves the others whole
  double x1, y1, z1, x2, y2, z2;
  ASSERT_EQ(lambert.Cvt_LBH2Prj(0.25, 0.8, 1, &x1, &y1, &z1), 1);
  ASSERT_EQ(assigned.Cvt_LBH2Prj(0.25, 0.8, 1, &x2, &y2, &z2), 1);
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
  assigned.Set_Cvt_Par(0, 3, 0, 0, 0, 0, 0, 0, 1, 0, nullptr);
  EXPECT_EQ(parametersOf(lambert).projection, 4);
  EXPECT_STREQ(parametersOf(lambert).heightFile, "a");
}

TEST(ParameterSet, StaticLookUps) {
  double a = -1, b = -1, f = -1;
  CQaGeoCvt::GetEplsDefPar(1, &a, &b, &f);
  EXPECT_EQ(a, 6378245);
  EXPECT_EQ(b, 6356863.018773047);
  EXPECT_DOUBLE_EQ(f, (6378245 - 6356863.018773047) / 6378245);
  // Kind 4 and kinds outside the table leave the outputs alone, so the -1 set before each call
  // must survive.
  for (int kind : {4, -1, 5}) {
    a = b = f = -1;
    CQaGeoCvt::GetEplsDefPar(kind, &a, &b, &f);
    EXPECT_EQ(a, -1) << kind;
    EXPECT_EQ(b, -1) << kind;
    EXPECT_EQ(f, -1) << kind;
  }
  struct ScaleCase {
    int kind;
    double want;
  };
  // Of these kinds only 2 and 3 have a scale to give; the others must leave the 7 in place.
  for (const ScaleCase c : {ScaleCase{2, 1}, {3, 0.9996}, {1, 7}, {0, 7}, {4, 7}}) {
    double scale = 7;
    CQaGeoCvt::GetProjDefPar(c.kind, &scale);
    EXPECT_EQ(scale, c.want) << c.kind;
  }
  double cm = 0, fn = -1;
  // The central meridian is 6 * zone - 3 degrees, returned in radians: zone 50 gives 297, zone 20
  // gives 117 and zone 1 gives 3. The expected values are compared exactly, so the order of
  // multiplying and dividing matters.
  CQaGeoCvt::GetUTMDefPar(50, 'N', &cm, &fn);
  EXPECT_EQ(cm, 297 * kPi / 180);
  EXPECT_EQ(fn, 0);
  CQaGeoCvt::GetUTMDefPar(50, 's', &cm, &fn);
  EXPECT_EQ(fn, 0);
  CQaGeoCvt::GetUTMDefPar(20, 'S', &cm, &fn);
  EXPECT_EQ(cm, 117 * kPi / 180);
  EXPECT_EQ(fn, 10000000);
  CQaGeoCvt::GetUTMDefPar(1, 'N', &cm, &fn);
  EXPECT_EQ(cm, 3 * kPi / 180);
}

}  // namespace
