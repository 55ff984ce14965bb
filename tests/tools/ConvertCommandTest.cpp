// geocvt convert end to end: results, failures with line numbers, exit codes,
// and an output file that is only replaced when complete.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RunTool.h"
#include "support/TempDir.h"

namespace {

using qageocvt::test::readFile;
using qageocvt::test::runGeocvt;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kGeodetic = kExamples + "/wgs84-geodetic.gcd";
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";

TEST(ConvertCommand, ConvertsTheExampleFile) {
  // Reference: PROJ's cct, +proj=utm +zone=50 +ellps=WGS84, gives
  // 447968.5978 4417571.2468 for BJ01.
  const auto r = runGeocvt(
      {"convert", "--from", kGeodetic, "--to", kUtm, "-i", kExamples + "/points-wgs84.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("BJ01 447968.5978 4417571.2468 44.2500\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(ConvertCommand, RoundTripThroughStandardInput) {
  const auto there =
      runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm}, "117.5 30.25 12\nX 116.0,39.0,0\n");
  ASSERT_EQ(there.exitCode, 0) << there.err;
  const auto back = runGeocvt({"convert", "--from", kUtm, "--to", kGeodetic}, there.out);
  ASSERT_EQ(back.exitCode, 0) << back.err;
  // UTM is written to 0.1 mm, about 1e-9 degrees.
  double x1, y1, z1, x2, y2, z2;
  char id[8];
  ASSERT_EQ(std::sscanf(back.out.c_str(), "%lf %lf %lf\n%7s %lf %lf %lf", &x1, &y1, &z1, id, &x2,
                        &y2, &z2),
            7)
      << back.out;
  EXPECT_NEAR(x1, 117.5, 2e-9);
  EXPECT_NEAR(y1, 30.25, 2e-9);
  EXPECT_EQ(z1, 12);
  EXPECT_STREQ(id, "X");
  EXPECT_NEAR(x2, 116, 2e-9);
  EXPECT_NEAR(y2, 39, 2e-9);
}

TEST(ConvertCommand, FailedPointsAreReportedAndTheRestCarriesOn) {
  const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm},
                           "# header\nA 117 30 1\nB 117\nC 130 30 1\nD 117 31 1\nE 117 x 1\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("line 3: too few fields"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 4: the destination projection rejects"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 6: not a number: \"x\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("3 of 5 points failed"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.substr(0, 2), "A ");
  EXPECT_NE(r.out.find("\nD "), std::string::npos);
}

TEST(ConvertCommand, UsageAndFileErrors) {
  TempDir dir;
  const std::string notGcd = dir.file("x.gcd");
  writeFile(notGcd, "[Param7Inf]\nDx=1\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {"no subcommand", {}, ""},
      {"missing --to", {"convert", "--from", kGeodetic}, "--to"},
      {"missing file", {"convert", "--from", dir.file("none.gcd"), "--to", kUtm}, "does not exist"},
      {"no GeoCvtInf", {"convert", "--from", notGcd, "--to", kUtm}, "[GeoCvtInf]"},
      {"unreadable input",
       {"convert", "--from", kGeodetic, "--to", kUtm, "-i", dir.file("none")},
       "cannot read"},
      {"unwritable output",
       {"convert", "--from", kGeodetic, "--to", kUtm, "-o", dir.file("no/such/out.txt")},
       "cannot"},
  };
  for (const Case& c : cases) {
    const auto r = runGeocvt(c.args, "1 2 3\n");
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
  }
  const auto help = runGeocvt({"convert", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--from"), std::string::npos);
}

TEST(ConvertCommand, OutputFileIsWrittenWhole) {
  TempDir dir;
  const std::string out = dir.file("out.txt");
  writeFile(out, "previous\n");
  const auto r =
      runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-o", out}, "P 117 30 5\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Reference: PROJ's cct, +proj=utm +zone=50 +ellps=WGS84.
  EXPECT_EQ(readFile(out), "P 500000.0000 3318785.3526 5.0000\n");
}

}  // namespace
