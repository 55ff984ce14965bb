// geocvt par7 solve's precision figures, --json, --detect=snooping and the exact
// reverse, on the example files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "RunTool.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::runCommand;
using qageocvt::test::runGeocvtLine;
using qageocvt::test::TempDir;
using qageocvt::test::ToolResult;
using qageocvt::test::writeFile;

namespace {

// Runs the geocvt command line and checks its exit codes, its text and its JSON. Small helpers
// build the command, cut one line out of the text and pass the JSON through a Python script whose
// printed lines are then compared. The first two tests solve the shipped control points; the third
// makes its own points with the library's classes and solves those. The tests share only the path
// constants, so they can run in any order.
const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kGk = kExamples + "/beijing54-gk20.gcd";
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";
const std::string kControlPoints = kExamples + "/beijing54-gk20-wgs84-utm50n.gcp";

// The paths are quoted but extra is appended bare, so one string can hold several options, as
// "--detect=snooping --json", or none.
std::string solve(const std::string& extra) {
  return "par7 solve --src '" + kGk + "' --dst '" + kUtm + "' -i '" + kControlPoints + "' " + extra;
}

// The match may fall anywhere in the text, so callers pass the leading blanks and the blank after
// the name. If start is missing the result is empty, and a later find on it fails the expectation
// instead of throwing. A last line without a newline is returned up to its end.
std::string lineOf(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at) - at);
}

// Runs Debian's Python on the JSON text and prints what the script prints.
std::string python(const std::string& json, const std::string& script) {
  // The directory must outlive the command below, which reads both files from it.
  TempDir dir;
  writeFile(dir.file("s.json"), json);
  writeFile(dir.file("s.py"),
            "import json\nd = json.load(open('" + dir.file("s.json") + "'))\n" + script);
  // Standard error is merged in, so a Python traceback ends up in the string that the failing
  // expectations print.
  return runCommand("/usr/bin/python3 '" + dir.file("s.py") + "' 2>&1").output;
}

// Each rule on the example, where BJ07 carries a 0.85 m blunder in x: which
// points end up dropped.
TEST(Par7StatsCli, DetectionRulesOnTheExample) {
  // bj07 and bj08 are the status words that must occur in each point's row.
  struct Case {
    const char* option;
    const char* bj07;
    const char* bj08;
  };
  const Case cases[] = {
      {"--detect", "dropped", "dropped"},  // the 2-sigma rule, BJ08 a good point it loses
      {"--detect=2sigma", "dropped", "dropped"},
      {"--detect=snooping", "dropped", "used"},
      {"", "used", "used"},
  };
  for (const Case& c : cases) {
    const ToolResult run = runGeocvtLine(solve(c.option));
    ASSERT_EQ(run.exitCode, 0) << c.option << ": " << run.err;
    EXPECT_NE(lineOf(run.out, "  BJ07 ").find(c.bj07), std::string::npos) << c.option << run.out;
    EXPECT_NE(lineOf(run.out, "  BJ08 ").find(c.bj08), std::string::npos) << c.option << run.out;
  }
  EXPECT_EQ(runGeocvtLine(solve("--detect=often")).exitCode, 2) << "an unknown rule";
}

// The text shows value +- std under each parameter, sigma0 and the correlations;
// --json carries the same solution, and Python's json module reads it.
TEST(Par7StatsCli, PrecisionAsTextAndAsJson) {
  const ToolResult text = runGeocvtLine(solve("--detect=snooping"));
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(lineOf(text.out, "  Dx ").find(" \u00b1 "), std::string::npos) << text.out;
  EXPECT_NE(lineOf(text.out, "  Scale ").find(" ppm"), std::string::npos) << text.out;
  const std::string sigmaLine = lineOf(text.out, "sigma0 = ");
  // The example has 12 points and snooping drops one, BJ07, which leaves 11.
  EXPECT_NE(sigmaLine.find("over 11 points (redundancy 26)"),
            std::string::npos)  // hand: 3 * 11 - 7
      << text.out;
  EXPECT_NE(text.out.find("Correlation:"), std::string::npos);

  const ToolResult json = runGeocvtLine(solve("--detect=snooping --json"));
  ASSERT_EQ(json.exitCode, 0) << json.err;
  EXPECT_EQ(json.out.find("Residuals"), std::string::npos) << "JSON only on standard output";
  const std::string summary =
      python(json.out,
             "p = d['parameters']\n"
             "print(sorted(p) == sorted(['Dx','Dy','Dz','Rx','Ry','Rz','Scale']))\n"
             "print(d['redundancy'], len(d['points']), len(d['correlation']),\n"
             "      all(len(r) == 7 for r in d['correlation']))\n"
             "print([x['id'] for x in d['points'] if x['status'] == 'dropped'])\n"
             "print(all(abs(d['correlation'][i][i] - 1) < 1e-12 for i in range(7)))\n"
             "print('%.6f %.6f' % (d['sigma0'], p['Dx']['std']))\n"
             "print(all(len(x['residual']) == 3 for x in d['points']))\n");
  // One getline for each print in the script, in the same order; the print of the sizes spans two
  // source lines but gives one line of output. A new print needs its own getline at the same
  // place.
  std::istringstream lines(summary);
  std::string keys, sizes, dropped, diagonal, sigma, residuals;
  std::getline(lines, keys);
  std::getline(lines, sizes);
  std::getline(lines, dropped);
  std::getline(lines, diagonal);
  std::getline(lines, sigma);
  std::getline(lines, residuals);
  EXPECT_EQ(keys, "True") << summary;
  // The points array still lists the dropped point, hence 12 here against the 11 behind the
  // redundancy of 26.
  EXPECT_EQ(sizes, "26 12 7 True") << summary;
  EXPECT_EQ(dropped, "['BJ07']") << summary;
  EXPECT_EQ(diagonal, "True") << summary;
  EXPECT_EQ(residuals, "True") << summary;
  // The text's sigma0 and Dx std, printed to 6 decimals, are the JSON's.
  double sigma0 = 0, dxStd = 0;
  ASSERT_EQ(std::sscanf(sigma.c_str(), "%lf %lf", &sigma0, &dxStd), 2) << summary;
  char expected[64];
  std::snprintf(expected, sizeof expected, "sigma0 = %.6f m", sigma0);
  // rfind from position 0 tests that the line starts with the expected text.
  EXPECT_EQ(sigmaLine.rfind(expected, 0), 0u) << sigmaLine << " vs " << expected;
  std::snprintf(expected, sizeof expected, "\u00b1 %.6f m", dxStd);
  EXPECT_NE(lineOf(text.out, "  Dx ").find(expected), std::string::npos) << expected;
}

// Control points made exactly (unrounded) from a known set through the forward
// formula, as the calculator's direction has it (UTM = LC, GK = WC): residuals
// below 0.01 mm with the exact reverse, millimetres with --first-order.
TEST(Par7StatsCli, ExactReverseFitsExactPoints) {
  TempDir dir;
  CQaGeoCvt gk, utm;
  ASSERT_EQ(gk.Load4File(kGk.c_str()), 1);
  ASSERT_EQ(utm.Load4File(kUtm.c_str()), 1);
  CQaPar7Cvt truth;
  // The solved parameters are not compared with these; the test looks at the residuals alone.
  truth.Set_Cvt_Par(-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6);
  const double places[6][3] = {{476934.0, 4395603.5, 286.9}, {447906.2, 4468693.0, 202.5},
                               {445180.1, 4434826.5, 203.4}, {477014.5, 4461406.0, 367.3},
                               {418932.2, 4471682.9, 283.4}, {415271.9, 4407431.4, 130.0}};
  std::ostringstream gcp;
  // 17 significant digits bring a double back unchanged. The default of 6 would write 4395603.5 as
  // 4.3956e+06 and move the point by 3.5 m.
  gcp.precision(17);
  for (int i = 0; i < 6; ++i) {
    double L = 0, B = 0, H = 0, X = 0, Y = 0, Z = 0, x = 0, y = 0, z = 0;
    // The chain runs from UTM plane to geodetic to geocentric coordinates, through the known set,
    // then back down to the GK plane.
    utm.Cvt_Prj2LBH(places[i][0], places[i][1], places[i][2], &L, &B, &H);
    utm.Cvt_LBH2CXYZ(L, B, H, &X, &Y, &Z);
    // X, Y and Z hold the UTM side before this call and the GK side after it, so gk has to take
    // over from here.
    truth.Cvt_LCXYZ2WCXYZ(X, Y, Z, &X, &Y, &Z);
    gk.Cvt_CXYZ2LBH(X, Y, Z, &L, &B, &H);
    gk.Cvt_LBH2Prj(L, B, H, &x, &y, &z);
    // Source coordinates come first and destination second, matching --src GK and --dst UTM in the
    // command below.
    gcp << "P" << i << " " << x << " " << y << " " << z << " " << places[i][0] << " "
        << places[i][1] << " " << places[i][2] << "\n";
  }
  writeFile(dir.file("exact.gcp"), gcp.str());

  // Both runs read the same points, so the option alone accounts for the difference in residuals.
  for (const bool firstOrder : {false, true}) {
    const ToolResult run =
        runGeocvtLine("par7 solve --src '" + kGk + "' --dst '" + kUtm + "' -i '" +
                      dir.file("exact.gcp") + "' --json" + (firstOrder ? " --first-order" : ""));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The largest absolute component over all points, so a single bad coordinate is enough to
    // fail.
    const std::string largest = python(
        run.out, "print('%.9f' % max(abs(c) for x in d['points'] for c in x['residual']))\n");
    const double r = std::atof(largest.c_str());
    // The limits lie a factor of 100 apart, 0.01 mm and 1 mm; a residual between them fails in
    // either mode.
    if (firstOrder)
      EXPECT_GT(r, 1e-3) << "first order: the reverse's cross terms, millimetres";
    else
      EXPECT_LT(r, 1e-5) << "exact reverse: " << largest;
  }
}

}  // namespace
