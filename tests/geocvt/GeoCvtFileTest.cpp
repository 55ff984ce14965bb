// The coordinate-system parameter file: exact output, round trips, defaults,
// stale keys, the height-file rule and refusals.
#include <gtest/gtest.h>
#include <qageocvt/QaGeoCvt.h>
#include <sys/stat.h>

#include <cmath>
#include <string>

#include "support/ParameterSets.h"
#include "support/SaveTargets.h"
#include "support/TempDir.h"

namespace {

using qageocvt::test::GeoCvtParameters;
using qageocvt::test::parametersOf;

using qageocvt::test::readFile;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

TEST(GeoCvtFile, UtmExampleByteForByte) {
  TempDir dir;
  CQaGeoCvt cvt;
  // The file shows the values in effect, not the arguments: the zero axes become those of
  // ellipsoid 0 and the scale of 1 becomes 0.9996. Angles go in as radians and are written in
  // degrees.
  cvt.Set_Cvt_Par(0, 3, 0, 0, 0, 117 * kDeg, 500000, 0, 1, 0, nullptr);
  const std::string path = dir.file("utm.gcd");
  ASSERT_EQ(cvt.Save2File(path.c_str()), 1);
  EXPECT_EQ(readFile(path),
            "[GeoCvtInf]\nEllipsoid=0\nProjectid=3\nEllipsoA=6378137.000000\n"
            "EllipsoB=6356752.314245\nProjectScale=0.999600000000000\nProjectHemi=1\n"
            "ProjectOriLat=0.000000\nProjectCenMeri=117.000000\nProjectFalseNor=0.000000\n"
            "ProjectFalseEas=500000.000000\nProjectZoneNo=0\nElevationid=0\nElevationHeiAdj=\n");
  // A successful save also makes the path the converter's own.
  EXPECT_EQ(std::string(cvt.GetFilePN()), path);
}

TEST(GeoCvtFile, RoundTrips) {
  // Fields from a to scale follow the argument order of Set_Cvt_Par. For Lambert, b holds the
  // flattening and scale packs the two standard parallels, 25.5 * 1e8 + 47 = 2550000047.
  struct Case {
    const char* name;
    int ellipsoid, projection;
    double a, b, lat0, lon0, fe, fn, scale;
    double wantB;  // what comes back after "%.6lf"
  };
  const Case cases[] = {
      {"Gauss-Kruger on Beijing54", 1, 2, 0, 0, 0, 117 * kDeg, 500000, 0, 1, 6356863.018773047},
      {"user axes through %.6lf", 4, 1, 6378137, 6356752.314245179, 0.1, 0.2, 10, 10000000, 0.9999,
       6356752.314245},
      {"Lambert 25.5 and 47", 0, 4, 6378137, 0.0033528106647474805, 0, 105 * kDeg, 0, 0, 2550000047,
       0.0033528106647474805},
  };
  for (const Case& c : cases) {
    // A fresh folder for each case keeps keys saved by one projection out of the next one's file.
    TempDir dir;
    const std::string path = dir.file("s.gcd");
    CQaGeoCvt saved, loaded;
    saved.Set_Cvt_Par(c.ellipsoid, c.projection, c.a, c.b, c.lat0, c.lon0, c.fe, c.fn, c.scale, 2,
                      "h.grd");
    ASSERT_EQ(saved.Save2File(path.c_str()), 1) << c.name;
    ASSERT_EQ(loaded.Load4File(path.c_str()), 1) << c.name;
    const GeoCvtParameters s = parametersOf(saved), l = parametersOf(loaded);
    EXPECT_EQ(l.ellipsoid, s.ellipsoid) << c.name;
    EXPECT_EQ(l.projection, s.projection) << c.name;
    EXPECT_EQ(l.a, s.a) << c.name;
    // At the size of an axis, 1e-15 means equality. Beijing54 therefore has to get its axis from
    // the ellipsoid number, as six decimals would lose the final digits. The Lambert flattening is
    // written with 15 decimals, which leaves an error of about 4.8e-16, just inside the bound.
    EXPECT_NEAR(l.b, c.wantB, 1e-15) << c.name;
    // Rounding to six decimals is off by at most half a unit, 5e-7 degrees, so the bound leaves a
    // factor of two.
    EXPECT_NEAR(l.lat0, s.lat0, 1e-6 * kDeg) << c.name;  // six decimals of a degree
    EXPECT_NEAR(l.lon0, s.lon0, 1e-6 * kDeg) << c.name;
    EXPECT_EQ(l.fe, s.fe) << c.name;
    EXPECT_EQ(l.fn, s.fn) << c.name;
    EXPECT_EQ(l.scale, s.scale) << c.name;
    EXPECT_EQ(l.elevationId, 2) << c.name;
    EXPECT_STREQ(l.heightFile, "h.grd") << c.name;
  }
}

TEST(GeoCvtFile, LambertKeysAndHemisphere) {
  TempDir dir;
  const std::string path = dir.file("l.gcd");
  CQaGeoCvt tm;
  // The false northing of 10000000 is what yields ProjectHemi=0 below; the Lambert save with 0
  // yields 1.
  tm.Set_Cvt_Par(0, 1, 0, 0, 0, 0, 0, 10000000, 1, 0, nullptr);
  ASSERT_EQ(tm.Save2File(path.c_str()), 1);
  EXPECT_NE(readFile(path).find("ProjectHemi=0\n"), std::string::npos);

  CQaGeoCvt lambert;
  lambert.Set_Cvt_Par(0, 4, 6378137, 0, 0, 0, 0, 0, 2550000047, 0, nullptr);
  // Saving over the same file merges into the section already there, so it now holds the keys of
  // both projections.
  ASSERT_EQ(lambert.Save2File(path.c_str()), 1);
  const std::string text = readFile(path);
  EXPECT_NE(text.find("LambertStdPar1=25.500\n"), std::string::npos);
  EXPECT_NE(text.find("LambertStdPar2=47.000\n"), std::string::npos);
  EXPECT_NE(text.find("LambertFInvs=0.003352810664747\n"), std::string::npos);
  EXPECT_NE(text.find("ProjectHemi=1\n"), std::string::npos);
  // Stale keys of the transverse Mercator save stay in the file.
  EXPECT_NE(text.find("ProjectScale=1.000000000000000\n"), std::string::npos);

  CQaGeoCvt fresh;
  const std::string lambertOnly = dir.file("fresh.gcd");
  ASSERT_EQ(lambert.Save2File(lambertOnly.c_str()), 1);
  EXPECT_EQ(readFile(lambertOnly).find("EllipsoB"), std::string::npos);
  EXPECT_EQ(readFile(lambertOnly).find("ProjectScale"), std::string::npos);
  // Loads the file with both sets of keys. The packed scale must be rebuilt from the two
  // parallels, 25.5 and 47, and the stale ProjectScale=1 must not win.
  ASSERT_EQ(fresh.Load4File(path.c_str()), 1);
  EXPECT_EQ(parametersOf(fresh).scale, 2550000047);
}

TEST(GeoCvtFile, DefaultsWhenSectionOrKeysAreMissing) {
  TempDir dir;
  const std::string par7Only = dir.file("p7.gcd");
  writeFile(par7Only, "[Param7Inf]\nDx=1.000000000000000e+002\n");
  CQaGeoCvt cvt;
  // A readable file without the section still loads, and the result is UTM on ellipsoid 0, which
  // differs from the projection 0 of a new converter.
  ASSERT_EQ(cvt.Load4File(par7Only.c_str()), 1);
  GeoCvtParameters p = parametersOf(cvt);
  EXPECT_EQ(p.ellipsoid, 0);
  EXPECT_EQ(p.projection, 3);
  EXPECT_EQ(p.a, 6378137);
  EXPECT_EQ(p.scale, 0.9996);
  EXPECT_EQ(p.lon0, 0);
  EXPECT_EQ(p.fe, 0);

  // Projectid 1 without ProjectScale: scale 0 is rejected, the block keeps defaults.
  const std::string tmNoScale = dir.file("tm.gcd");
  writeFile(tmNoScale,
            "\n  \n[geocvtinf]\r\nProjectid=1\r\nProjectCenMeri=117\r\nProjectHemi=junk\r\n");
  // Leading blank lines, a lower-case section name, CRLF endings and an unreadable ProjectHemi do
  // not make the load fail. The converter still holds 0.9996 from the load above, so a scale of 1
  // proves a reset. The meridian of 117 is dropped along with the rejected scale.
  ASSERT_EQ(cvt.Load4File(tmNoScale.c_str()), 1);
  p = parametersOf(cvt);
  EXPECT_EQ(p.projection, 1);
  EXPECT_EQ(p.scale, 1);
  EXPECT_EQ(p.lon0, 0);
}

TEST(GeoCvtFile, RefusalsLeaveTheConverterUnchanged) {
  TempDir dir;
  CQaGeoCvt cvt;
  // Ellipsoid 1 is not the default, so a refused load that reset the converter would show. The
  // save then gives it a path that the refusals must leave alone.
  cvt.Set_Cvt_Par(1, 2, 0, 0, 0, 1, 0, 0, 1, 0, nullptr);
  const std::string good = dir.file("good.gcd");
  ASSERT_EQ(cvt.Save2File(good.c_str()), 1);

  const std::string notIni = dir.file("bin.gcd");
  // One character before the first section is enough for refusal, unlike the blank lines accepted
  // in the test above.
  writeFile(notIni, "x[GeoCvtInf]\nEllipsoid=2\n");
  const std::string blank = dir.file("blank.gcd");
  writeFile(blank, " \n\t\n");
  // Common Linux file systems limit a single name to 255 bytes, so this one can be neither opened
  // nor created.
  const std::string longPath = dir.path() + "/" + std::string(300, 'n');
  for (const std::string& path : {dir.file("absent.gcd"), notIni, blank, dir.path(), longPath}) {
    EXPECT_EQ(cvt.Load4File(path.c_str()), 0) << path;
    EXPECT_EQ(parametersOf(cvt).ellipsoid, 1) << path;
    EXPECT_EQ(std::string(cvt.GetFilePN()), good) << path;
  }
  EXPECT_EQ(cvt.Save2File(longPath.c_str()), 0);
  // Saving does not create missing parent folders.
  EXPECT_EQ(cvt.Save2File(dir.file("no/such/folder/x.gcd").c_str()), 0);
  EXPECT_EQ(std::string(cvt.GetFilePN()), good);
}

TEST(GeoCvtFile, SaveKeepsOtherSectionsAndLineEndings) {
  TempDir dir;
  const std::string path = dir.file("both.gcd");
  writeFile(
      path,
      "[Param7Inf]\r\nDx=1.000000000000000e+002\r\n[GeoCvtInf]\r\nEllipsoid=3\r\nCustom=keep\r\n");
  CQaGeoCvt cvt;
  ASSERT_EQ(cvt.Save2File(path.c_str()), 1);
  const std::string text = readFile(path);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  // Ellipsoid changes from 3 to 0 in place, the unknown key survives, and new keys follow with the
  // file's own CRLF.
  EXPECT_EQ(text.rfind("[Param7Inf]\r\nDx=1.000000000000000e+002\r\n[GeoCvtInf]\r\nEllipsoid="
                       "0\r\nCustom=keep\r\nProjectid=0\r\n",
                       0),
            0u)
      << text;
}

TEST(GeoCvtFile, SaveKeepsTheKeysAsTheFileSpellsThem) {
  TempDir dir;
  const std::string path = dir.file("hand.gcd");
  // Keys are matched without regard to case or surrounding blanks, and only the value is replaced.
  // Keys the file lacks, such as EllipsoB, are added in the standard spelling.
  writeFile(path, "[geocvtinf]\nprojectid=2\n ellipsoid = 1 \nELLIPSOA=0\n");
  CQaGeoCvt cvt;
  ASSERT_EQ(cvt.Save2File(path.c_str()), 1);
  const std::string text = readFile(path);
  EXPECT_EQ(text.rfind("[geocvtinf]\nprojectid=0\n ellipsoid = 0 \nELLIPSOA=6378137.000000\n"
                       "EllipsoB=",
                       0),
            0u)
      << text;
}

TEST(GeoCvtFile, SaveRespectsTheFileSystem) {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kDeg, 500000, 0, 1, 0, nullptr);
  // The shared checks choose the paths themselves and call the save through this lambda.
  qageocvt::test::checkSaveTargets([&](const char* path) { return cvt.Save2File(path); },
                                   "CQaGeoCvt");
}

TEST(GeoCvtFile, HeightFileLookedForBesideTheParameterFile) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string parameterFile;
    std::string heightFile;
    std::string want;
  };
  const std::string existing = dir.file("real.grd");
  writeFile(existing, "x");
  // When the stored folder is missing, the name after the last slash or backslash is joined to the
  // parameter file's folder. No geoid.grd is created there, so the new path is used even if
  // nothing exists at it. A name without a folder is left as it stands.
  const Case cases[] = {
      {"missing folder, backslashes", dir.file("zone.gcd"), "D:\\old\\maps\\geoid.grd",
       dir.path() + "/geoid.grd"},
      {"missing folder, slashes", dir.file("zone.gcd"), "/no/such/geoid.grd",
       dir.path() + "/geoid.grd"},
      {"existing file kept", dir.file("zone.gcd"), existing, existing},
      {"bare name kept", dir.file("zone.gcd"), "geoid.grd", "geoid.grd"},
  };
  for (const Case& c : cases) {
    writeFile(c.parameterFile, "[GeoCvtInf]\nElevationHeiAdj=" + c.heightFile + "\n");
    CQaGeoCvt cvt;
    ASSERT_EQ(cvt.Load4File(c.parameterFile.c_str()), 1) << c.name;
    EXPECT_EQ(std::string(parametersOf(cvt).heightFile), c.want) << c.name;
  }
}

}  // namespace
