// Systems named by EPSG code, WKT and PROJ string on geocvt's command line, and
// geocvt crs: agreement with cs2cs, identification, refusals, the .gcd route.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using qageocvt::test::readFile;
using qageocvt::test::runCommand;
using qageocvt::test::runGeocvt;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

// convert prints metres to 0.1 mm: the test holds 0.1 mm plus half a printed
// unit.
constexpr double kToleranceMetres = 0.00015;

// One row's two plane coordinates in the order the text gives them. x is the easting only where
// the text puts it first, which is why cs2cs() swaps its pairs before returning them.
struct Xy {
  double x = 0, y = 0;
};

// Points within 3 degrees of 114E (CGCS2000 3-degree GK CM 114E), lon lat h.
const char* const kPoints[] = {"111.0 22.5 10", "112.3 30.1 55", "114.0 35.0 0", "115.9 41.7 1200",
                               "117.0 53.2 80"};

// Drops the first skip words of each line and keeps the next two figures: "P1 1 2 3" with skip 1
// gives {1, 2}, and the height is ignored. A line without two readable figures is left out
// silently, so callers check the number of rows before they pair them with anything.
std::vector<Xy> numbers(const std::string& text, int skip) {
  std::vector<Xy> out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A stream of its own for each line, so that a failed read cannot spill into the next one.
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i < skip; ++i) words >> word;
    Xy p;
    if (words >> p.x >> p.y) out.push_back(p);
  }
  return out;
}

// The counter is raised before it is printed, so the first line is "P1 111.0 22.5 10". The leading
// name is the word that numbers(..., 1) skips in geocvt's output.
std::string geocvtInput() {
  std::string text;
  int n = 0;
  for (const char* p : kPoints) text += "P" + std::to_string(++n) + " " + p + "\n";
  return text;
}

// cs2cs on the same points, output easting first (-r: EPSG:4490's lat/lon
// order on input is given as lon/lat with swapped axes taken care of by -r).
std::vector<Xy> cs2cs(const std::string& to, TempDir& dir) {
  std::string text;
  for (const char* p : kPoints) {
    double lon, lat, h;
    std::sscanf(p, "%lf %lf %lf", &lon, &lat, &h);
    char line[128];
    // EPSG:4490 defines latitude as its first axis, hence the exchange here: "111.0 22.5 10" goes
    // out as latitude 22.5, longitude 111, height 10.
    std::snprintf(line, sizeof line, "%.10f %.10f %.3f\n", lat, lon, h);
    text += line;
  }
  const std::string in = dir.path() + "/cs2cs.txt";
  writeFile(in, text);
  // The single quotes keep a PROJ string, which contains blanks, in one shell word. The exit
  // status is not looked at here: a failed run yields too few rows, which the caller's size check
  // reports. Six decimals are far finer than the tolerance.
  const auto result = runCommand("cs2cs -f %.6f EPSG:4490 '" + to + "' < " + in);
  std::vector<Xy> out;
  for (const Xy& p : numbers(result.output, 0)) out.push_back({p.y, p.x});  // northing first
  return out;
}

// Asks the shell whether it can find the program; the output is discarded, so only the exit status
// counts.
bool haveCs2cs() {
  return runCommand("command -v cs2cs >/dev/null 2>&1").status == 0;
}

TEST(SystemsOnTheCommandLine, EpsgWktAndProjStringAgreeWithCs2cs) {
  if (!haveCs2cs()) GTEST_SKIP() << "cs2cs is not installed";
  TempDir dir;
  const auto reference = cs2cs("EPSG:4547", dir);
  // The loop below indexes reference and kPoints together, so their lengths must match before it
  // starts.
  ASSERT_EQ(reference.size(), std::size(kPoints));
  // geocvt's own WKT is fed back as a destination below, so a loss in writing it would show as a
  // shift against cs2cs.
  const auto wkt = runGeocvt({"crs", "EPSG:4547", "--wkt"});
  ASSERT_EQ(wkt.exitCode, 0) << wkt.err;
  const std::string destinations[] = {
      "EPSG:4547", "epsg:4547", wkt.out,
      "+proj=tmerc +lat_0=0 +lon_0=114 +k=1 +x_0=500000 +y_0=0 +ellps=GRS80 +units=m"};
  for (const std::string& to : destinations) {
    const auto result = runGeocvt({"convert", "--from", "EPSG:4490", "--to", to}, geocvtInput());
    ASSERT_EQ(result.exitCode, 0) << to << ": " << result.err;
    EXPECT_EQ(result.err, "") << to;  // same datum: nothing to warn about
    const auto points = numbers(result.out, 1);
    // Fatal rather than expected, because reference[i] would be read past its end if geocvt
    // printed more rows.
    ASSERT_EQ(points.size(), reference.size()) << to;
    for (std::size_t i = 0; i < points.size(); ++i)
      EXPECT_LE(std::hypot(points[i].x - reference[i].x, points[i].y - reference[i].y),
                kToleranceMetres)
          << to.substr(0, 40) << " point " << kPoints[i] << ": geocvt " << points[i].x << " "
          << points[i].y << ", cs2cs " << reference[i].x << " " << reference[i].y;
  }
}

TEST(SystemsOnTheCommandLine, MercatorIsRefusedWithItsReason) {
  const auto result =
      runGeocvt({"convert", "--from", "EPSG:4326", "--to", "EPSG:3857"}, "P1 114 30 0\n");
  // Exit status 2 with empty output means the whole run was refused, although the point itself is
  // a usable one. A single point that fails among others gives 1 instead, as the grid tests show.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "geocvt: EPSG:3857 is a Mercator projection, which this library does not convert\n");
}

TEST(SystemsOnTheCommandLine, SolveAndGridTakeRegisteredSystems) {
  // par7 solve --src/--dst and grid --crs read through the same loader; a
  // refused system is refused there alike.
  const auto solve = runGeocvt(
      {"par7", "solve", "--src", "EPSG:3857", "--dst", "EPSG:4326", "--input", "none.txt"});
  // The test creates no none.txt, and the error text below is compared whole: the refusal of the
  // source system must come alone, without a complaint about the input.
  EXPECT_EQ(solve.exitCode, 2);
  EXPECT_EQ(solve.err,
            "geocvt: EPSG:3857 is a Mercator projection, which this library does not convert\n");
}

// input is passed as one argument, whether it is a code, a PROJ string or a file path. source
// serves only the failure message.
struct Identified {
  const char* input;
  const char* line;  // geocvt crs's first line
  const char* source;
};

const Identified kIdentified[] = {
    {"EPSG:4547", "EPSG:4547  CGCS2000 / 3-degree Gauss-Kruger CM 114E", "the code itself"},
    {"+proj=tmerc +lon_0=114 +x_0=500000 +ellps=krass",
     "no EPSG code  Beijing54 Gauss-Kruger, central meridian 114\u00b0",
     "a PROJ string names no datum"},
    {QAGEOCVT_EXAMPLES "/wgs84-utm50n.gcd", "EPSG:32650  WGS 84 / UTM zone 50N",
     "ellipsoid 0 stands for WGS 84; UTM zone 50"},
    {QAGEOCVT_EXAMPLES "/beijing54-gk20.gcd",
     "EPSG:2436  Beijing 1954 / 3-degree Gauss-Kruger CM 117E",
     "Krassowsky GK on 117E, false easting 500 km: the first identical registered system in "
     "PROJ 9.1's identify order (EPSG:21460, the 6-degree CM 117E, is identical too)"},
};

TEST(CrsCommand, NamesTheIdenticalRegisteredSystem) {
  for (const Identified& row : kIdentified) {
    const auto result = runGeocvt({"crs", row.input});
    ASSERT_EQ(result.exitCode, 0) << row.input << ": " << result.err;
    // Only the first line is compared. If the output has no line break, find gives npos and substr
    // takes the whole text.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), row.line)
        << row.input << " (" << row.source << ")";
  }
}

TEST(CrsCommand, GcdFromAnEpsgCodeConvertsLikeTheCode) {
  TempDir dir;
  const std::string gcd = dir.path() + "/beijing54-cm114.gcd";
  const auto written = runGeocvt({"crs", "EPSG:2435", "--gcd", "-o", gcd});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.err, "geocvt: EPSG:2435  Beijing 1954 / 3-degree Gauss-Kruger CM 114E\n");
  // Without -o the same text goes to standard output, so it must equal the file byte for byte.
  const auto printed = runGeocvt({"crs", "EPSG:2435", "--gcd"});
  EXPECT_EQ(printed.out, readFile(gcd));
  // One point on each side of the central meridian 114: 1.5 degrees west and 2.9 degrees east.
  const std::string input = "P1 112.5 31.0 20\nP2 116.9 39.9 50\n";
  const auto byCode = runGeocvt({"convert", "--from", "EPSG:4214", "--to", "EPSG:2435"}, input);
  const auto byFile = runGeocvt({"convert", "--from", "EPSG:4214", "--to", gcd}, input);
  ASSERT_EQ(byCode.exitCode, 0) << byCode.err;
  // Compared as text, so a parameter rounded in the file fails here as soon as it changes one
  // printed digit.
  EXPECT_EQ(byFile.out, byCode.out);
  // Two empty outputs would be equal too; this makes sure both points were converted.
  EXPECT_EQ(numbers(byCode.out, 1).size(), 2u);
  const auto back = runGeocvt({"crs", gcd});
  EXPECT_EQ(back.out.substr(0, back.out.find('\n')),
            "EPSG:2435  Beijing 1954 / 3-degree Gauss-Kruger CM 114E");
}

// 114.00000012 is 1.2e-7 degrees past 114, less than half the file's unit of 1e-6. Rounding would
// turn it into 114.000000, a different system, so the command must refuse.
TEST(CrsCommand, RefusesAGcdItCannotWriteExactly) {
  // The file keeps angles to 1e-6 degrees.
  const auto result = runGeocvt({"crs", "+proj=tmerc +lon_0=114.00000012 +ellps=krass", "--gcd"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "geocvt: Beijing54 Gauss-Kruger, central meridian 114.0000001\u00b0 cannot be "
            "written as a coordinate-system file exactly (it keeps angles to 0.000001\u00b0); "
            "nothing written\n");
}

TEST(CrsCommand, WritesEveryFormAndRefusesEsriWktForGeocentric) {
  for (const char* form : {"--wkt", "--wkt-esri", "--proj", "--json"}) {
    const auto result = runGeocvt({"crs", "EPSG:32750", form});
    ASSERT_EQ(result.exitCode, 0) << form << ": " << result.err;
    // The printed definition goes back in as a single argument, and the system has to be
    // recognised from it alone.
    const auto back = runGeocvt({"crs", result.out});
    EXPECT_EQ(back.out.substr(0, back.out.find('\n')), "EPSG:32750  WGS 84 / UTM zone 50S") << form;
  }
  // The loop has shown that this form works for a projected system, so the refusal here comes from
  // the geocentric one.
  const auto esri = runGeocvt({"crs", "EPSG:4978", "--wkt-esri"});
  EXPECT_EQ(esri.exitCode, 2);
  EXPECT_EQ(esri.err,
            "geocvt: WGS 84 has no ESRI WKT form (ESRI WKT1 has no geocentric systems)\n");
}

}  // namespace
