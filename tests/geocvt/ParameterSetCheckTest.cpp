// The check beside Set_Cvt_Par and Load4File: which parameter sets the library
// would not take as given, and the key it names.
#include "geocvt/ParameterSetCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geocvt/GeoConstants.h"
#include "support/TempDir.h"

namespace {

using namespace qageocvt;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

// Arguments of parameterSetProblem in call order, with angles in radians. For projection 4 two
// slots change meaning: b carries the flattening, and scale carries both standard parallels in
// degrees packed into one number, the first times 1e8 plus the second, so 4000000050 is 40 and 50.
struct Set {
  int ellipsoid, projection;
  double a, b, lat0, lon0, fe, fn, scale;
};

TEST(ParameterSetCheck, CallValues) {
  struct Case {
    const char* name;
    Set set;
    const char* key;  // nullptr: taken as given
  };
  const double deg = kDegToRad;
  // Ellipsoid 0 needs no axes, so its zeros pass, while ellipsoid 4 must bring its own. When both
  // axes are missing the key is EllipsoA, not EllipsoB. A scale of 0 is refused for projection 1
  // but accepted for 0 and 5; for projection 4 it unpacks to two parallels of 0, hence
  // LambertStdPar1.
  const Case cases[] = {
      {"UTM 50N", {0, 3, 0, 0, 0, 117 * deg, 500000, 0, 0.9996}, nullptr},
      {"geodetic WGS84, no scale", {0, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
      {"geocentric Beijing54", {1, 5, 0, 0, 0, 0, 0, 0, 0}, nullptr},
      {"Lambert defaults packed", {0, 4, kWgs84A, kWgs84F, 45 * deg, 0, 0, 0, 4000000050}, nullptr},
      {"TM without scale", {0, 1, 0, 0, 0, 117 * deg, 500000, 0, 0}, "ProjectScale"},
      {"central meridian NaN", {0, 3, 0, 0, 0, NAN, 500000, 0, 0.9996}, "ProjectCenMeri"},
      {"false easting inf", {0, 3, 0, 0, 0, 0, INFINITY, 0, 0.9996}, "ProjectFalseEas"},
      {"user axes missing", {4, 1, 0, 0, 0, 0, 0, 0, 1}, "EllipsoA"},
      {"user axes missing, geodetic", {4, 0, 0, 0, 0, 0, 0, 0, 0}, "EllipsoA"},
      {"negative minor axis", {4, 1, 6378137, -6356752, 0, 0, 0, 0, 1}, "EllipsoB"},
      {"b above a", {4, 5, 6356752, 6378137, 0, 0, 0, 0, 1}, "EllipsoB"},
      {"a 1e308", {4, 0, 1e308, 6356752, 0, 0, 0, 0, 1}, "EllipsoA"},
      {"minor axis of 10 m", {4, 0, 6378137, 10, 0, 0, 0, 0, 1}, "EllipsoB"},
      {"minor axis in km", {4, 3, 6378137, 6356.752, 0, 117 * deg, 500000, 0, 0.9996}, "EllipsoB"},
      {"a sphere", {4, 5, 6371000, 6371000, 0, 0, 0, 0, 1}, "EllipsoB"},
      {"Clarke 1880 (1/293.465)", {4, 2, 6378249.145, 6356514.86955, 0, 0, 0, 0, 1}, nullptr},
      {"Everest 1830 (1/300.8017)", {4, 0, 6377276.345, 6356075.413, 0, 0, 0, 0, 1}, nullptr},
      {"origin latitude 95", {0, 1, 0, 0, 95 * deg, 0, 0, 0, 1}, "ProjectOriLat"},
      {"Lambert symmetric about the equator",
       {0, 4, kWgs84A, kWgs84F, 0, 0, 0, 0, 0},
       "LambertStdPar1"},
      {"Lambert parallel at 90",
       {0, 4, kWgs84A, kWgs84F, 45 * deg, 0, 0, 0, 4000000090},
       "LambertStdPar2"},
      {"Lambert flattening 1.5 (a minor axis of 1.5 m)",
       {0, 4, kWgs84A, 1.5, 45 * deg, 0, 0, 0, 4000000050},
       "LambertFInvs"},
  };
  for (const Case& c : cases) {
    const Set& s = c.set;
    const auto problem = parameterSetProblem(s.ellipsoid, s.projection, s.a, s.b, s.lat0, s.lon0,
                                             s.fe, s.fn, s.scale);
    if (c.key == nullptr) {
      // The message operands are evaluated only when the expectation fails, so problem is
      // dereferenced only when it holds a value.
      EXPECT_FALSE(problem) << c.name << ": " << problem->key << " " << problem->reason;
    } else {
      // ASSERT rather than EXPECT because the lines below read problem. It ends the whole test, so
      // later rows are not tried after a missing refusal.
      ASSERT_TRUE(problem) << c.name << ": taken, expected a refusal of " << c.key;
      EXPECT_EQ(problem->key, c.key) << c.name << ": " << problem->reason;
      EXPECT_FALSE(problem->reason.empty()) << c.name;
    }
  }
}

TEST(ParameterSetCheck, FileValues) {
  struct Case {
    const char* name;
    const char* body;  // after "[GeoCvtInf]\n"
    const char* key;
  };
  // Values here are in degrees and each parallel has its own key, unlike the packed call form. A
  // key left out is not a problem in itself: the Lambert row gives no ellipsoid and passes, but
  // projection 1 without ProjectScale is refused, as scale 0 is in the call. LambertFInvs takes a
  // flattening below 1, so an inverse such as 298.257 is refused.
  const Case cases[] = {
      {"UTM", "Ellipsoid=0\nProjectid=3\nProjectCenMeri=117\nProjectFalseEas=500000\n", nullptr},
      {"Lambert China", "Projectid=4\nLambertStdPar1=25\nLambertStdPar2=47\nProjectOriLat=36\n",
       nullptr},
      {"TM without ProjectScale", "Projectid=1\nProjectCenMeri=117\n", "ProjectScale"},
      {"ProjectCenMeri=nan", "Projectid=3\nProjectCenMeri=nan\n", "ProjectCenMeri"},
      {"user ellipsoid without axes", "Ellipsoid=4\nProjectid=0\n", "EllipsoA"},
      {"southern parallels",
       "Projectid=4\nLambertStdPar1=-25\nLambertStdPar2=-47\nProjectOriLat=-36\n",
       "LambertStdPar1"},
      {"a southern second parallel", "Projectid=4\nLambertStdPar1=25\nLambertStdPar2=-47\n",
       "LambertStdPar2"},
      {"LambertFInvs above 1", "Projectid=4\nLambertFInvs=298.257\n", "LambertFInvs"},
      {"parallel at 90", "Projectid=4\nLambertStdPar1=30\nLambertStdPar2=90\n", "LambertStdPar2"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.file("s.gcd");
    writeFile(path, std::string("[GeoCvtInf]\n") + c.body);
    const auto problem = coordinateSystemFileProblem(path.c_str());
    if (c.key == nullptr) {
      EXPECT_FALSE(problem) << c.name << ": " << problem->key << " " << problem->reason;
    } else {
      ASSERT_TRUE(problem) << c.name << ": taken, expected a refusal of " << c.key;
      EXPECT_EQ(problem->key, c.key) << c.name << ": " << problem->reason;
    }
  }
  // No result for an absent file means that an empty answer alone does not show the file can be
  // loaded.
  EXPECT_FALSE(coordinateSystemFileProblem(dir.file("absent.gcd").c_str()))
      << "a file Load4File refuses is its own answer";
}

}  // namespace
