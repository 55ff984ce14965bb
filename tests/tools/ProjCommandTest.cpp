// geocvt proj and grid export: PROJ's cct on the printed pipeline reproduces
// geocvt convert, and what PROJ cannot be given is refused.
#include <qageocvt/QaAltCvt.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::runCommand;
using qageocvt::test::runGeocvt;
using qageocvt::test::TempDir;
using qageocvt::test::ToolResult;
using qageocvt::test::writeFile;

namespace {

const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kPar7 = kExamples + "/beijing54-to-wgs84.par7.gcd";
const std::string kGrid = kExamples + "/height-grid.grd";
const std::string kGeodetic = kExamples + "/wgs84-geodetic.gcd";

// Metres per degree along a meridian, rounded up: differences in degrees are
// compared as lengths.
constexpr double kMetresPerDegree = 111700;
// The README promises 1 mm within 3 degrees of a central meridian; the test
// holds 0.2 mm (convert writes metres to 0.1 mm) so that a datum step that is
// only nearly ours fails too: PROJ's helmert inverse in place of the exact
// reverse is 0.9 mm off on these points.
constexpr double kToleranceMetres = 0.0002;
// Where the pipeline runs PROJ's own steps only (no tmerc far out), 0.1 mm.
constexpr double kExampleToleranceMetres = 0.0001;

struct Xyz {
  double x = 0, y = 0, z = 0;
};

struct System {
  std::string name;
  std::string file;
  bool degrees = false;     // geodetic kind: x, y in degrees
  bool geocentric = false;  // no heights, so no height step
};

bool haveCct() {
  return runCommand("command -v cct >/dev/null 2>&1").status == 0;
}

// "ID x y z" lines as geocvt convert writes them.
std::vector<Xyz> convertOutput(const std::string& text) {
  std::vector<Xyz> points;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    Xyz p;
    char id[32];
    if (std::sscanf(line.c_str(), "%31s %lf %lf %lf", id, &p.x, &p.y, &p.z) == 4)
      points.push_back(p);
  }
  return points;
}

// "x y z t" lines as cct writes them.
std::vector<Xyz> cctOutput(const std::string& text) {
  std::vector<Xyz> points;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    Xyz p;
    if (std::sscanf(line.c_str(), "%lf %lf %lf", &p.x, &p.y, &p.z) == 3) points.push_back(p);
  }
  return points;
}

std::string withIds(const std::vector<Xyz>& points) {
  std::string text;
  char line[160];
  for (std::size_t k = 0; k < points.size(); ++k) {
    std::snprintf(line, sizeof line, "P%zu %.12f %.12f %.12f\n", k, points[k].x, points[k].y,
                  points[k].z);
    text += line;
  }
  return text;
}

std::string withoutIds(const std::vector<Xyz>& points) {
  std::string text;
  char line[160];
  for (const Xyz& p : points) {
    std::snprintf(line, sizeof line, "%.12f %.12f %.12f\n", p.x, p.y, p.z);
    text += line;
  }
  return text;
}

// The largest difference of the three coordinates, in metres.
double differenceMetres(const Xyz& a, const Xyz& b, bool degrees) {
  const double scale = degrees ? kMetresPerDegree : 1;
  return std::max(
      {std::fabs(a.x - b.x) * scale, std::fabs(a.y - b.y) * scale, std::fabs(a.z - b.z)});
}

// Test points, WGS84 longitude, latitude (degrees) and height: within 3 degrees
// of the central meridian 117 of the transverse Mercator examples and inside
// the example height grid (113.88 .. 118.08, 37.39 .. 41.09).
const std::vector<Xyz> kWgs84Points = {
    {116.3912757, 39.906628, 44.25},  // BJ01 of examples/points-wgs84.txt
    {114.5, 37.8, 82.0},              // 2.5 degrees west, southern edge
    {117.9, 40.9, 1200.0},            // east, northern edge, a mountain
    {115.2, 41.0, -20.0},             // north-west, below the ellipsoid
};

class ProjAgainstConvert : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveCct()) GTEST_SKIP() << "cct (PROJ's proj-bin) is not installed";
    writeFile(dir.file("geocentric.gcd"),
              "[GeoCvtInf]\nEllipsoid=0\nProjectid=5\nEllipsoA=6378137\n"
              "EllipsoB=6356752.314245179\nProjectScale=1\n");
    systems = {
        {"Beijing54 GK", kExamples + "/beijing54-gk20.gcd"},
        {"WGS84 geodetic", kGeodetic, true},
        {"WGS84 Lambert", kExamples + "/wgs84-lambert-china.gcd"},
        {"WGS84 UTM 50N", kExamples + "/wgs84-utm50n.gcd"},
        {"WGS84 geocentric", dir.file("geocentric.gcd"), false, true},
    };
    const ToolResult gtx = runGeocvt({"grid", "export", kGrid, "-o", dir.file("height.gtx")});
    ASSERT_EQ(gtx.exitCode, 0) << gtx.err;
    // The example values without their record of systems: applied between any
    // two systems in the direction asked.
    const std::string example = readFile(kPar7);
    writeFile(bare, example.substr(0, example.find("[Param7Systems]")));
  }

  // The test points in a system's own coordinates, through geocvt itself.
  const std::vector<Xyz>& pointsIn(const System& system) {
    auto known = inputs.find(system.file);
    if (known != inputs.end()) return known->second;
    const ToolResult r =
        runGeocvt({"convert", "--from", kGeodetic, "--to", system.file}, withIds(kWgs84Points));
    EXPECT_EQ(r.exitCode, 0) << system.name << ": " << r.err;
    return inputs[system.file] = convertOutput(r.out);
  }

  // Runs convert and cct on the pipeline with the same options (and proj's own
  // projOptions); counts cases.
  void compare(const System& from, const System& to, const std::vector<std::string>& options,
               const std::vector<std::string>& projOptions = {},
               double tolerance = kToleranceMetres) {
    std::string label = from.name + " -> " + to.name;
    for (const std::string& o : options) label += " " + o;
    const std::vector<Xyz>& input = pointsIn(from);
    ASSERT_EQ(input.size(), kWgs84Points.size()) << label;

    std::vector<std::string> args = {"--from", from.file, "--to", to.file};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<std::string> convertArgs = {"convert"}, projArgs = {"proj"};
    convertArgs.insert(convertArgs.end(), args.begin(), args.end());
    projArgs.insert(projArgs.end(), args.begin(), args.end());
    projArgs.insert(projArgs.end(), projOptions.begin(), projOptions.end());
    const ToolResult ours = runGeocvt(convertArgs, withIds(input));
    ASSERT_EQ(ours.exitCode, 0) << label << ": " << ours.err;
    const ToolResult proj = runGeocvt(projArgs);
    ASSERT_EQ(proj.exitCode, 0) << label << ": " << proj.err;
    const std::string pipeline = proj.out.substr(0, proj.out.find('\n'));

    const std::string points = dir.file("cct-input.txt");
    writeFile(points, withoutIds(input));
    const auto cct = runCommand("PROJ_NETWORK=OFF cct -d 10 " + pipeline + " " + points + " 2>&1");
    ASSERT_EQ(cct.status, 0) << label << ": " << cct.output;

    const std::vector<Xyz> expected = convertOutput(ours.out), actual = cctOutput(cct.output);
    ASSERT_EQ(expected.size(), input.size()) << label << ": " << ours.out;
    ASSERT_EQ(actual.size(), input.size()) << label << ": " << cct.output;
    for (std::size_t k = 0; k < input.size(); ++k) {
      const double d = differenceMetres(expected[k], actual[k], to.degrees);
      worst = std::max(worst, d);
      EXPECT_LE(d, tolerance) << label << ", point " << k << ": geocvt convert " << expected[k].x
                              << " " << expected[k].y << " " << expected[k].z << ", cct "
                              << actual[k].x << " " << actual[k].y << " " << actual[k].z
                              << "\npipeline: " << pipeline;
    }
    ++cases;
  }

  TempDir dir;
  const std::string bare = dir.file("bare.par7.gcd");
  std::vector<System> systems;
  std::map<std::string, std::vector<Xyz>> inputs;
  double worst = 0;
  int cases = 0;
};

TEST_F(ProjAgainstConvert, EveryPairWithAndWithoutTheSevenParameters) {
  const std::vector<std::vector<std::string>> datums = {
      {},
      {"--par7", bare, "--par7-direction", "source-to-destination"},
      {"--par7", bare, "--par7-direction", "source-to-destination-first-order"},
      {"--par7", bare, "--par7-direction", "destination-to-source"}};
  for (const System& from : systems)
    for (const System& to : systems)
      if (&from != &to)
        for (const auto& datum : datums) compare(from, to, datum);
  EXPECT_EQ(cases, 5 * 4 * 4);
  RecordProperty("worst_difference_m", std::to_string(worst));
}

TEST_F(ProjAgainstConvert, EveryPairWithTheHeightGrid) {
  for (const System& from : systems)
    for (const System& to : systems) {
      if (&from == &to || to.geocentric) continue;
      for (const char* height : {"local", "ellipsoidal"})
        compare(from, to,
                {"--par7", bare, "--par7-direction", "source-to-destination", "--geoid", kGrid,
                 "--height", height},
                {"--gtx", dir.file("height.gtx")});
    }
  EXPECT_EQ(cases, 4 * 4 * 2);
  RecordProperty("worst_difference_m", std::to_string(worst));
}

TEST_F(ProjAgainstConvert, TheExampleParametersGoBothWaysByTheSystemsAlone) {
  // The example file records Beijing54 GK as the solve's source and WGS84 UTM as
  // its destination: no direction flag either way, and PROJ agrees to 0.1 mm.
  const System& gk = systems[0];
  const System& utm = systems[3];
  compare(gk, utm, {"--par7", kPar7}, {}, kExampleToleranceMetres);
  compare(utm, gk, {"--par7", kPar7}, {}, kExampleToleranceMetres);
  EXPECT_EQ(cases, 2);
  const ToolResult there = runGeocvt({"convert", "--from", gk.file, "--to", utm.file, "--par7",
                                      kPar7, "-i", kExamples + "/points-beijing54-gk20.txt"});
  ASSERT_EQ(there.exitCode, 0) << there.err;
  EXPECT_EQ(there.err, "") << "no warning for the example";
  // Back again: the example points to 0.1 mm.
  const ToolResult back =
      runGeocvt({"convert", "--from", utm.file, "--to", gk.file, "--par7", kPar7}, there.out);
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const std::vector<Xyz> original =
      convertOutput(readFile(kExamples + "/points-beijing54-gk20.txt"));
  const std::vector<Xyz> returned = convertOutput(back.out);
  ASSERT_EQ(returned.size(), original.size());
  for (std::size_t k = 0; k < original.size(); ++k)
    EXPECT_LE(differenceMetres(original[k], returned[k], false), 0.0001) << "point " << k;
}

TEST_F(ProjAgainstConvert, ParametersOfOtherSystemsAreRefusedWithBothNames) {
  for (const char* command : {"convert", "proj"}) {
    const ToolResult r =
        runGeocvt({command, "--from", kGeodetic, "--to", systems[3].file, "--par7", kPar7},
                  "P 116.39 39.9 50\n");
    EXPECT_EQ(r.exitCode, 2) << command;
    EXPECT_EQ(r.out, "") << command;
    for (const char* part :
         {"holds parameters solved from beijing54-gk20.gcd (Beijing54 Gauss-Kruger",
          "to wgs84-utm50n.gcd (WGS84 UTM", "do not convert from", "wgs84-geodetic.gcd"})
      EXPECT_NE(r.err.find(part), std::string::npos) << command << ": " << r.err;
  }
  const ToolResult contradicted = runGeocvt({"proj", "--from", systems[0].file, "--to",
                                             systems[3].file, "--par7", kPar7, "--par7-inverse"});
  EXPECT_EQ(contradicted.exitCode, 2);
  EXPECT_NE(contradicted.err.find("not destination to source as asked"), std::string::npos)
      << contradicted.err;
  const ToolResult both = runGeocvt({"proj", "--from", systems[0].file, "--to", systems[3].file,
                                     "--par7", kPar7, "--par7-inverse", "--first-order"});
  EXPECT_EQ(both.exitCode, 2) << "contradictory flags";
  const ToolResult bareFile =
      runGeocvt({"proj", "--from", systems[0].file, "--to", systems[3].file, "--par7", bare});
  EXPECT_EQ(bareFile.exitCode, 2);
  EXPECT_NE(bareFile.err.find("does not record the systems"), std::string::npos) << bareFile.err;
}

TEST_F(ProjAgainstConvert, TangentLambertTakesItsOriginOnTheParallel) {
  // One standard parallel (30 twice): the library puts the origin on it and
  // ignores ProjectOriLat (20 here); a pipeline with lat_0=20 would be 1100 km off.
  writeFile(dir.file("tangent.gcd"),
            "[GeoCvtInf]\nEllipsoid=0\nProjectid=4\nEllipsoA=6378137\nProjectOriLat=20\n"
            "ProjectCenMeri=116\nProjectFalseEas=500000\nProjectFalseNor=100000\n"
            "LambertFInvs=0.003352810664747\nLambertStdPar1=30\nLambertStdPar2=30\n");
  const System tangent{"tangent Lambert", dir.file("tangent.gcd")};
  compare(tangent, systems[1], {});
  compare(systems[1], tangent, {});
  EXPECT_EQ(cases, 2);
}

TEST_F(ProjAgainstConvert, GeocentricToGeocentricIsTheDatumStepAlone) {
  const System& geocentric = systems[4];
  const ToolResult none = runGeocvt({"proj", "--from", geocentric.file, "--to", geocentric.file});
  EXPECT_EQ(none.out, "+proj=noop\n");
  compare(geocentric, geocentric, {});
  compare(geocentric, geocentric, {"--par7", bare, "--par7-direction", "source-to-destination"});
  compare(geocentric, geocentric, {"--par7", bare, "--first-order"});
  compare(geocentric, geocentric, {"--par7", bare, "--par7-inverse"});
  EXPECT_EQ(cases, 4);
}

TEST_F(ProjAgainstConvert, UnlistedCodeAndParallelsAsWritten) {
  // Code 7 acts as transverse Mercator with the file's scale factor (and an
  // origin latitude that moves the northings); a first parallel of 33.3 is taken
  // as written, where the packed ProjectScale read back would give 33.299.
  writeFile(dir.file("code7.gcd"),
            "[GeoCvtInf]\nEllipsoid=2\nProjectid=7\nProjectScale=0.9999\nProjectOriLat=35\n"
            "ProjectCenMeri=117\nProjectFalseEas=300000\nProjectFalseNor=-100000\n");
  writeFile(dir.file("lambert333.gcd"),
            "[GeoCvtInf]\nEllipsoid=0\nProjectid=4\nEllipsoA=6378137\nProjectOriLat=30\n"
            "ProjectCenMeri=117\nLambertFInvs=0.003352810664747\nLambertStdPar1=33.3\n"
            "LambertStdPar2=45.7\n");
  const System code7{"code 7", dir.file("code7.gcd")};
  const System lambert{"Lambert 33.3/45.7", dir.file("lambert333.gcd")};
  for (const System* other : {&code7, &lambert}) {
    compare(*other, systems[1], {});
    compare(systems[1], *other, {});
  }
  EXPECT_EQ(cases, 4);
}

TEST(ProjCommand, PrintsTheExamplePipeline) {
  // Expected text by hand from the example files: Beijing54 a and b, Gauss-
  // Kruger k 1 on 117 E with 500 km false easting; the seven parameters from
  // the solve's source to its destination, as the file records them: the
  // inverse of their formula written as an affine, s11 = 1 + Scale =
  // 0.9999972004191647, s12 = (1 + Scale) Rz, s13 = -(1 + Scale) Ry, ...; UTM k
  // 0.9996 on WGS84.
  const ToolResult r = runGeocvt({"proj", "--from", kExamples + "/beijing54-gk20.gcd", "--to",
                                  kExamples + "/wgs84-utm50n.gcd", "--par7", kPar7});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "+proj=pipeline"
            " +step +inv +proj=tmerc +lat_0=0 +lon_0=117 +k_0=1 +x_0=500000 +y_0=0"
            " +a=6378245 +b=6356863.018773047"
            " +step +proj=cart +a=6378245 +b=6356863.018773047"
            " +step +inv +proj=affine +xoff=-15.79620775114745 +yoff=154.397059137933"
            " +zoff=82.30101213464513 +s11=0.9999972004191647 +s12=-0.000009700199786170487"
            " +s13=-0.0000043004507891779665 +s21=0.000009700199786170487"
            " +s22=0.9999972004191647 +s23=-0.000005799591518017136"
            " +s31=0.0000043004507891779665 +s32=0.000005799591518017136"
            " +s33=0.9999972004191647"
            " +step +inv +proj=cart +a=6378137 +b=6356752.314245179"
            " +step +proj=tmerc +lat_0=0 +lon_0=117 +k_0=0.9996 +x_0=500000 +y_0=0"
            " +a=6378137 +b=6356752.314245179\n");
  EXPECT_EQ(r.err, "");
}

TEST(ProjCommand, Refusals) {
  TempDir dir;
  // A user-defined ellipsoid whose transverse Mercator values are rejected (no
  // ProjectScale) reads back as WGS84 although its conversions use its own axes.
  writeFile(dir.file("noscale.gcd"),
            "[GeoCvtInf]\nEllipsoid=4\nProjectid=0\nEllipsoA=6378245\n"
            "EllipsoB=6356863.018773047\n");
  writeFile(dir.file("geocentric.gcd"), "[GeoCvtInf]\nEllipsoid=0\nProjectid=5\n");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"ellipsoid not readable",
       {"proj", "--from", dir.file("noscale.gcd"), "--to", kGeodetic},
       "noscale.gcd: the axes of its ellipsoid cannot be read back"},
      {"height step on geocentric",
       {"proj", "--from", kGeodetic, "--to", dir.file("geocentric.gcd"), "--geoid", kGrid,
        "--height", "local"},
       "needs a destination with heights (not geocentric)"},
      {"grid name with a blank",
       {"proj", "--from", kGeodetic, "--to", kGeodetic, "--geoid", kGrid, "--height", "local",
        "--gtx", dir.file("a b.gtx")},
       "PROJ cannot name the grid file"},
      {"missing coordinate system",
       {"proj", "--from", dir.file("none.gcd"), "--to", kGeodetic},
       "none.gcd does not exist"},
  };
  for (const Case& c : cases) {
    const ToolResult r = runGeocvt(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.what << ": " << r.out;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
  }
}

TEST(ProjCommand, NamesTheDefaultGtxAndSaysWhenItIsMissing) {
  TempDir dir;
  const std::string grid = dir.file("heights.grd");
  writeFile(grid, readFile(kGrid));
  const ToolResult r = runGeocvt(
      {"proj", "--from", kGeodetic, "--to", kGeodetic, "--geoid", grid, "--height", "ellipsoidal"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(" +step +proj=vgridshift +grids=" + dir.file("heights.gtx") +
                       " +multiplier=1 +step"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("write it with geocvt grid export"), std::string::npos) << r.err;
}

TEST(GridExport, WritesGtxWithNoDataAndRefusesOtherNames) {
  TempDir dir;
  // 3 x 2 nodes, one without value (9999).
  std::vector<float> values = {1.0f, 2.0f, 3.0f, 9999.0f, 5.0f, 6.0f};
  CQaAltCvt grid;
  grid.Set_Cvt_Par(115.0, 39.0, 0.5, 0.25, 3, 2, values.data());
  ASSERT_EQ(grid.Save2File(dir.file("g.grd").c_str()), 1);

  const ToolResult r = runGeocvt({"grid", "export", dir.file("g.grd"), "-o", dir.file("g.GTX")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("nodes without value (written as -88.8888): 1"), std::string::npos) << r.out;
  const std::string bytes = readFile(dir.file("g.GTX"));
  ASSERT_EQ(bytes.size(), 40u + 6 * 4);
  // hand: -88.8888 as a big-endian float is c2 b1 c7 11; node 3 is row 1, column 0.
  EXPECT_EQ(bytes.substr(40 + 3 * 4, 4), std::string("\xc2\xb1\xc7\x11", 4));
  // hand: 39.0 as a big-endian double is 40 43 80 00 ...
  EXPECT_EQ(bytes.substr(0, 3), std::string("\x40\x43\x80", 3));

  for (const char* name : {"g.tif", "g.grd2", "g"}) {
    const ToolResult refused =
        runGeocvt({"grid", "export", dir.file("g.grd"), "-o", dir.file(name)});
    EXPECT_EQ(refused.exitCode, 2) << name;
    EXPECT_NE(refused.err.find("grid export writes GTX files"), std::string::npos)
        << name << ": " << refused.err;
    EXPECT_EQ(readFile(dir.file(name)), "") << name << " must not be written";
  }
}

}  // namespace
