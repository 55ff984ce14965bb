// geocvt convert end to end: results, failures with line numbers, exit codes,
// and an output file that is only replaced when complete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ConvertChain.h"
#include "RunTool.h"
#include "support/ChildProcess.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using qageocvt::test::readFile;
using qageocvt::test::runGeocvt;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

// posix_spawn below hands this environment to the child; the C linkage makes it libc's variable
// and not a new one in this namespace.
extern "C" char** environ;

// These strings are initialised in the order written, so kExamples must stay above the two paths
// built from it.
const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kGeodetic = kExamples + "/wgs84-geodetic.gcd";
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";

TEST(ConvertCommand, ConvertsTheExampleFile) {
  // Reference: PROJ's cct, +proj=utm +zone=50 +ellps=WGS84, gives
  // 447968.5978 4417571.2468 for BJ01.
  const auto r = runGeocvt(
      {"convert", "--from", kGeodetic, "--to", kUtm, "-i", kExamples + "/points-wgs84.txt"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // rfind with position 0 tests the start of the output, so this checks the first line and leaves
  // the rest of the example file open.
  EXPECT_EQ(r.out.rfind("BJ01 447968.5978 4417571.2468 44.2500\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(ConvertCommand, RoundTripThroughStandardInput) {
  // The first point has no id and the second mixes a space with commas, so both layouts pass
  // through one run.
  const auto there =
      runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm}, "117.5 30.25 12\nX 116.0,39.0,0\n");
  ASSERT_EQ(there.exitCode, 0) << there.err;
  const auto back = runGeocvt({"convert", "--from", kUtm, "--to", kGeodetic}, there.out);
  ASSERT_EQ(back.exitCode, 0) << back.err;
  // UTM is written to 0.1 mm, about 1e-9 degrees.
  double x1, y1, z1, x2, y2, z2;
  char id[8];
  // Seven conversions must succeed: three numbers, the id, three numbers. The width 7 leaves room
  // for the NUL in id[8].
  ASSERT_EQ(std::sscanf(back.out.c_str(), "%lf %lf %lf\n%7s %lf %lf %lf", &x1, &y1, &z1, id, &x2,
                        &y2, &z2),
            7)
      << back.out;
  // Rounding to 0.1 mm moves a coordinate by up to 0.05 mm, roughly 0.5e-9 degrees, so 2e-9 leaves
  // a margin.
  EXPECT_NEAR(x1, 117.5, 2e-9);
  EXPECT_NEAR(y1, 30.25, 2e-9);
  // The height is compared exactly: 12 survives four decimals unchanged in both directions.
  EXPECT_EQ(z1, 12);
  EXPECT_STREQ(id, "X");
  EXPECT_NEAR(x2, 116, 2e-9);
  EXPECT_NEAR(y2, 39, 2e-9);
}

TEST(ConvertCommand, GeocentricSystemsBothWays) {
  TempDir dir;
  const std::string xyz = dir.file("xyz.gcd");
  // Projectid=5 makes this a geocentric system: the three output columns are X, Y and Z in metres.
  writeFile(xyz, "[GeoCvtInf]\nEllipsoid=0\nProjectid=5\n");
  // Reference: PROJ 9 cct +proj=cart +ellps=WGS84 on 117 40 100.
  const auto there = runGeocvt({"convert", "--from", kGeodetic, "--to", xyz}, "P1 117 40 100\n");
  EXPECT_EQ(there.exitCode, 0) << there.err;
  EXPECT_EQ(there.out, "P1 -2221277.5461 4359502.6477 4078049.8510\n");
  // The way back starts from the reference text and not from there.out, so an error in the first
  // direction cannot cancel out in the second.
  const auto back = runGeocvt({"convert", "--from", xyz, "--to", kGeodetic},
                              "P1 -2221277.5461 4359502.6477 4078049.8510\n");
  EXPECT_EQ(back.exitCode, 0) << back.err;
  double lon = 0, lat = 0, h = 0;
  ASSERT_EQ(std::sscanf(back.out.c_str(), "P1 %lf %lf %lf", &lon, &lat, &h), 3) << back.out;
  EXPECT_NEAR(lon, 117, 1e-9) << back.out;
  EXPECT_NEAR(lat, 40, 1e-9) << back.out;
  EXPECT_NEAR(h, 100, 1e-3) << back.out;
}

TEST(ConvertCommand, OutOfRangeAndNonFiniteValuesFailThePoint) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // The second row lies just past the pole, where a rounded limit would let it through. The third
  // is finite as input, but its square, 1e600, exceeds the range of a double, so the conversion
  // overflows.
  const Case cases[] = {
      {"A 117 95 0\n", "latitude lies beyond 90 degrees"},
      {"B 117 -90.0000001 0\n", "latitude lies beyond 90 degrees"},
      {"C 0 0 1e300\n", "not finite"},
  };
  for (const Case& c : cases) {
    const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", kGeodetic}, c.line);
    // Exit code 1 means that points failed while the run itself was completed; 2, in the tests
    // below, means that the run was refused or broken off.
    EXPECT_EQ(r.exitCode, 1) << c.line << r.out;
    EXPECT_EQ(r.out, "") << c.line;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.line << r.err;
  }
  // Hand: at 0 degrees, 0 degrees the height is the geocentric X minus a, so a
  // 1e150 m height comes back as itself, written in full: 150 digits, the double
  // nearest 1e150 lying just below it.
  const auto big = runGeocvt({"convert", "--from", kGeodetic, "--to", kGeodetic}, "D 0 0 1e150\n");
  EXPECT_EQ(big.exitCode, 0) << big.err;
  // The text after the last space is the height together with the closing newline.
  const std::string height = big.out.substr(big.out.rfind(' ') + 1);
  // 150 digits, then the point and four decimals (5), then the newline (1): 156 characters.
  EXPECT_EQ(height.size(), 150u + 5 + 1) << height;
  // Compared as a ratio, since neighbouring doubles near 1e150 lie far more than a metre apart.
  EXPECT_NEAR(std::strtod(height.c_str(), nullptr) / 1e150, 1, 1e-12) << height;
}

TEST(ConvertCommand, RefusesParameterFilesTheLibraryWouldNotTakeAsWritten) {
  struct Case {
    const char* body;  // after "[GeoCvtInf]\n"
    const char* message;
  };
  // Each message starts with a colon and the key at fault, because the check below puts the file's
  // path in front of it, as in "bad.gcd: ProjectCenMeri: not a finite number".
  const Case cases[] = {
      {"Projectid=1\nProjectCenMeri=117\n", ": ProjectScale: the scale factor is missing"},
      {"Projectid=3\nProjectCenMeri=nan\n", ": ProjectCenMeri: not a finite number"},
      {"Ellipsoid=4\nProjectid=0\n", ": EllipsoA: the semi-major axis is not above 0"},
      {"Ellipsoid=4\nProjectid=0\nEllipsoA=1e308\nEllipsoB=6356752\n",
       ": EllipsoA: the semi-major axis 1e+308 m is larger"},
      {"Ellipsoid=4\nProjectid=0\nEllipsoA=6356752\nEllipsoB=6378137\n",
       ": EllipsoB: the semi-minor axis exceeds"},
      {"Projectid=4\nLambertStdPar1=-25\nLambertStdPar2=-47\n",
       ": LambertStdPar1: the parallel -25 cannot be stored"},
      {"Projectid=4\nLambertStdPar1=-30\nLambertStdPar2=30\n",
       ": LambertStdPar1: the parallel -30 cannot be stored"},
      {"Projectid=4\nLambertStdPar1=30\nLambertStdPar2=90\n",
       ": LambertStdPar2: the parallel lies at or beyond a pole"},
      {"Projectid=4\nLambertFInvs=1.5\n", ": LambertFInvs: the flattening"},
  };
  TempDir dir;
  const std::string bad = dir.file("bad.gcd");
  for (const Case& c : cases) {
    writeFile(bad, std::string("[GeoCvtInf]\n") + c.body);
    // The same file is tried as source and as destination, since either end must be checked before
    // any point is converted.
    for (const bool asSource : {true, false}) {
      const auto r = runGeocvt(
          {"convert", "--from", asSource ? bad : kGeodetic, "--to", asSource ? kGeodetic : bad},
          "P 117 40 0\n");
      // The point is a good one, so exit code 2 with empty output shows that the parameter file
      // alone stopped the run.
      EXPECT_EQ(r.exitCode, 2) << c.body << r.out;
      EXPECT_EQ(r.out, "") << c.body;
      EXPECT_NE(r.err.find(bad + c.message), std::string::npos) << c.body << r.err;
    }
  }
}

TEST(ConvertCommand, ReadErrorsKeepTheOldOutputAndLongLinesAreSkipped) {
  TempDir dir;
  const std::string out = dir.file("out.txt");
  // Old contents are needed to tell an output left alone from one that was truncated or replaced.
  writeFile(out, "old\n");
  // Reading a folder fails (EISDIR) on the first read.
  const auto folder =
      runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-i", dir.path(), "-o", out});
  EXPECT_EQ(folder.exitCode, 2) << folder.err;
  EXPECT_NE(folder.err.find("failed"), std::string::npos) << folder.err;
  EXPECT_EQ(readFile(out), "old\n") << "the old output stays";

  // 9 characters and 70000 digits pass the bound of 65536 bytes, and the text would be a valid
  // number if it were read.
  const std::string longLine = "X 117 30 " + std::string(70000, '1') + "\n";
  const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm},
                           "A 117 30 1\n" + longLine + "B 117 31 1\n");
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("line 2: longer than 65536 bytes; skipped"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.substr(0, 2), "A ");
  EXPECT_NE(r.out.find("\nB "), std::string::npos) << r.out;
}

// Lines are bounded at 64 KiB: a 200 KiB line in a file, and a line without end
// (what "head -c 300000 /dev/zero |" gives: NUL bytes, no newline), are each
// reported with their line number and fail their point; the rest goes on.
TEST(ConvertCommand, LinesOverTheBoundFailTheirPointOnly) {
  TempDir dir;
  const std::string in = dir.file("long.txt");
  const std::string out = dir.file("out.txt");
  // The long line holds 204800 digits, more than three times the bound, so its end is not found in
  // one bounded read.
  writeFile(in, "A 117 30 1\nB 117 " + std::string(200 * 1024, '3') + " 1\nC 117 31 1\n");
  writeFile(out, "old\n");
  const auto file = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-i", in, "-o", out});
  EXPECT_EQ(file.exitCode, 1) << file.err;
  EXPECT_NE(file.err.find("line 2: longer than 65536 bytes; skipped"), std::string::npos)
      << file.err;
  // The skipped line counts as a point, both among the failed and in the total.
  EXPECT_NE(file.err.find("1 of 3 points failed"), std::string::npos) << file.err;
  // A failed point does not hold back the file: with exit code 1 the old contents are replaced by
  // the points that worked, whereas exit code 2 leaves them.
  const std::string written = readFile(out);
  EXPECT_EQ(written.substr(0, 2), "A ") << written;
  EXPECT_NE(written.find("\nC "), std::string::npos) << written;

  // Bytes no text holds are no table at all: refused, not read line by line.
  const auto zeros =
      runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm}, std::string(300000, '\0'));
  EXPECT_EQ(zeros.exitCode, 2) << zeros.err;
  EXPECT_NE(zeros.err.find("not a point table (it looks like a binary file)"), std::string::npos)
      << zeros.err;
  // The refusal comes before any output, so standard output stays empty.
  EXPECT_EQ(zeros.out, "");
}

TEST(ConvertCommand, AFifoAsAParameterFileIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.file("fifo.gcd");
  // Nothing opens this FIFO for writing, so an ordinary blocking open for reading would wait
  // without end and hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // One run for each option that names a parameter file: source, destination and seven parameters.
  const std::vector<std::string> runs[] = {
      {"convert", "--from", fifo, "--to", kUtm},
      {"convert", "--from", kGeodetic, "--to", fifo},
      {"convert", "--from", kGeodetic, "--to", kUtm, "--par7", fifo},
  };
  for (const auto& args : runs) {
    const auto r = runGeocvt(args, "A 117 30 1\n");
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // The message must name the FIFO, which shows that this argument was refused and not one of
    // the good files.
    EXPECT_NE(r.err.find(fifo), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

TEST(ConvertCommand, FailedPointsAreReportedAndTheRestCarriesOn) {
  const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm},
                           "# header\nA 117 30 1\nB 117\nC 130 30 1\nD 117 31 1\nE 117 x 1\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("line 3: too few fields"), std::string::npos) << r.err;
  // Longitude 130 lies 13 degrees from the zone's central meridian, 117, which is too far for the
  // projection.
  EXPECT_NE(r.err.find("line 4: the destination projection rejects"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 6: not a number in column 3 (y): \"x\""), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("3 of 5 points failed"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.substr(0, 2), "A ");
  EXPECT_NE(r.out.find("\nD "), std::string::npos);
}

// Two full blocks of points and one more (4096 * 2 + 1 lines), CRLF line ends,
// the last line without one, with failures on both sides of the first block
// boundary and just before the second: every line comes out once, in order, with
// its own point, and the failures carry their line numbers.
TEST(ConvertCommand, BlockBoundariesKeepEveryLineInItsPlace) {
  // 8193 lines: 1 to 4096 fill the first block, 4097 to 8192 the second, and the third holds a
  // single line.
  constexpr int kLines = 4096 * 2 + 1;
  // A map, because its rising line order is what the order check on the error text below relies
  // on. Each failure has a different reason, so a line number paired with another line's reason is
  // noticed.
  const std::map<int, std::string> failures = {{4096, "not a number in column 3 (y): \"x\""},
                                               {4097, "too few fields"},
                                               {8192, "the destination projection rejects"}};
  geocvt::ConvertOptions options;
  options.from = kGeodetic;
  options.to = kUtm;
  geocvt::ConvertChain chain;
  std::string error;
  // The reference values come from the same chain built inside the test, so this test is about the
  // handling of blocks and lines and not about the accuracy of the projection.
  ASSERT_TRUE(geocvt::buildConvertChain(options, &chain, &error)) << error;

  struct Expected {
    std::string id;
    double x, y, z;
  };
  std::vector<Expected> expected;
  std::string input;
  for (int line = 1; line <= kLines; ++line) {
    // No two lines share a coordinate, so a swapped or repeated point shows. Longitudes run from
    // 114.0007 to 119.7351, within the zone, and latitudes from 20.003 to 44.579, so no line fails
    // by accident.
    const double lon = 114 + line * 0.0007, lat = 20 + line * 0.003, h = line * 0.1;
    char text[128];
    const std::string id = "P" + std::to_string(line);
    if (line == 4096)
      std::snprintf(text, sizeof text, "%s %.10f x %.4f", id.c_str(), lon, h);
    else if (line == 4097)
      std::snprintf(text, sizeof text, "%s %.10f", id.c_str(), lon);
    else if (line == 8192)
      std::snprintf(text, sizeof text, "%s 130 %.10f %.4f", id.c_str(), lat, h);
    else
      std::snprintf(text, sizeof text, "%s %.10f %.10f %.4f", id.c_str(), lon, lat, h);
    input += text;
    // The last line gets no line end, so the reader must also deliver text that stops at the end
    // of input.
    if (line < kLines) input += "\r\n";
    // Failed lines produce no output and get no expected entry: 8193 lines less 3 leave 8190 to
    // compare.
    if (failures.count(line)) continue;
    // The value geocvt reads, converted point by point.
    Expected e{id, 0, 0, 0};
    // Parsed back from the text because printing has already rounded lon, lat and h; %*s skips the
    // id.
    ASSERT_EQ(std::sscanf(text, "%*s %lf %lf %lf", &e.x, &e.y, &e.z), 3) << text;
    // transform overwrites the three values in place, so e holds the converted point from here on.
    ASSERT_EQ(chain.transformer->transform(&e.x, &e.y, &e.z), qageocvt::PointStatus::converted)
        << text;
    expected.push_back(e);
  }

  const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm}, input);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  std::size_t previous = 0;
  for (const auto& [line, reason] : failures) {
    // The line number and the reason are searched for as one string, which ties each reason to its
    // own line.
    const std::size_t at = r.err.find("line " + std::to_string(line) + ": " + reason);
    EXPECT_NE(at, std::string::npos) << "line " << line << "\n" << r.err;
    EXPECT_GE(at, previous) << "line " << line << " reported out of order\n" << r.err;
    // previous moves on only after a hit; npos is the largest value and would make the order check
    // fail for the lines that follow.
    if (at != std::string::npos) previous = at;
  }
  EXPECT_NE(r.err.find("3 of 8193 points failed"), std::string::npos) << r.err;

  // Each output line "ID x y z" with four decimals: within half the last
  // decimal of the point's own conversion, plus the batch path's 1e-9 m. The
  // input's line ends are kept: CR LF, and LF after its last line.
  std::vector<std::string> lines;
  // Cuts the output at each LF by hand, so that the byte before it can be checked as well.
  for (std::size_t start = 0; start < r.out.size();) {
    const std::size_t end = r.out.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "every output line ends with a newline";
    const bool last = end + 1 == r.out.size();
    // CR must stand before the LF on all lines but the last, matching the input, whose last line
    // had no CR.
    ASSERT_EQ(r.out[end - 1] == '\r', !last) << "line end of output line " << lines.size() + 1;
    // Drops the CR where there is one, so the checks below see the bare fields.
    lines.push_back(r.out.substr(start, end - start - (last ? 0 : 1)));
    start = end + 1;
  }
  // This must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(lines.size(), expected.size());
  // Counts mismatches so that the loop stops after five: one shifted line would otherwise report
  // thousands.
  int wrong = 0;
  for (std::size_t i = 0; i < lines.size() && wrong < 5; ++i) {
    const Expected& e = expected[i];
    char id[32];
    double x = 0, y = 0, z = 0;
    int decimalsEnd[3] = {0, 0, 0};
    // %n stores the offset reached so far and is not counted in the result, so a full parse gives
    // 4.
    const bool parsed = std::sscanf(lines[i].c_str(), "%31s %lf%n %lf%n %lf%n", id, &x,
                                    &decimalsEnd[0], &y, &decimalsEnd[1], &z, &decimalsEnd[2]) == 4;
    // Five characters before a number's end must be the decimal point: in "P1 500000.0000" the
    // number ends at offset 14 and the point is at 9. parsed comes first because the offsets stay
    // 0 after a failed parse. The last condition refuses text after z.
    const bool fourDecimals = parsed && lines[i][decimalsEnd[0] - 5] == '.' &&
                              lines[i][decimalsEnd[1] - 5] == '.' &&
                              lines[i][decimalsEnd[2] - 5] == '.' &&
                              static_cast<std::size_t>(decimalsEnd[2]) == lines[i].size();
    // Half of the fourth decimal is 0.5e-4 m; a point that got its neighbour's coordinates misses
    // this by metres.
    const double tolerance = 0.5e-4 + 1e-9;
    const bool same = parsed && fourDecimals && e.id == id && std::fabs(x - e.x) <= tolerance &&
                      std::fabs(y - e.y) <= tolerance && std::fabs(z - e.z) <= tolerance;
    if (!same) ++wrong;
    char reference[128];
    // Built just for the failure message, in the layout of the output, so the two can be compared
    // by eye.
    std::snprintf(reference, sizeof reference, "%s %.4f %.4f %.4f", e.id.c_str(), e.x, e.y, e.z);
    EXPECT_TRUE(same) << "output line " << i + 1 << ": \"" << lines[i] << "\" against \""
                      << reference << "\"";
  }
}

TEST(ConvertCommand, UsageAndFileErrors) {
  TempDir dir;
  const std::string notGcd = dir.file("x.gcd");
  // A well-formed file with another section, so the refusal must come from the absent [GeoCvtInf]
  // and not from a syntax error.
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
    // Points are offered on standard input in all rows, so an empty output cannot be put down to a
    // lack of input.
    const auto r = runGeocvt(c.args, "1 2 3\n");
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, "") << c.name;
  }
  const auto help = runGeocvt({"convert", "--help"});
  // Help that was asked for is a success and goes to standard output, unlike the usage errors
  // above.
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--from"), std::string::npos);
}

TEST(ConvertCommand, OutputFileIsWrittenWhole) {
  TempDir dir;
  const std::string out = dir.file("out.txt");
  // Earlier contents make the final comparison show a full replacement, with nothing appended and
  // nothing left over.
  writeFile(out, "previous\n");
  const auto r =
      runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-o", out}, "P 117 30 5\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Reference: PROJ's cct, +proj=utm +zone=50 +ellps=WGS84.
  EXPECT_EQ(readFile(out), "P 500000.0000 3318785.3526 5.0000\n");
}

// Collects the names in a folder, hidden ones too, as a set, so comparing it with the expected
// names reveals a forgotten temporary whatever order the folder is read in.
std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// Lines of geodetic points, about 20 bytes each.
std::string manyPoints(int count) {
  // The number serves as id and as height, so the lines differ while the position stays on the
  // central meridian.
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "P" + std::to_string(i) + " 117 30 " + std::to_string(i) + "\n";
  return text;
}

TEST(ConvertCommand, FullDiskKeepsTheOldOutput) {
  TempDir dir;
  const std::string in = dir.file("in.txt"), out = dir.file("out.txt"), err = dir.file("err.txt");
  // 2000 points give about 80 kB of output, well past the limit of 10 kB, so the write is sure to
  // fail. The input is written here, before the limit applies.
  writeFile(in, manyPoints(2000));
  writeFile(out, "previous\n");
  const std::string inPath = in, outPath = out;
  const int status = qageocvt::test::runInChild([&] {
    qageocvt::test::limitFileSize(10000);  // writes past 10 kB fail as on a full disk
    // The child's messages go to a file, since the parent cannot read them from the exit status.
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(errFd, 2);
    // execv needs the closing nullptr to find the end of the arguments.
    const char* argv[] = {GEOCVT_BINARY, "convert",       "--from", kGeodetic.c_str(),
                          "--to",        kUtm.c_str(),    "-i",     inPath.c_str(),
                          "-o",          outPath.c_str(), nullptr};
    ::execv(GEOCVT_BINARY, const_cast<char**>(argv));
    // Reached only when execv fails; 127 cannot be mistaken for the expected 2.
    return 127;
  });
  EXPECT_EQ(status, 2) << readFile(err);
  EXPECT_NE(readFile(err).find("cannot write " + out), std::string::npos) << readFile(err);
  EXPECT_EQ(readFile(out), "previous\n") << "never committed after a failed write";
  // err.txt is the child's own message file; any further name would be a temporary left behind by
  // geocvt.
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"err.txt", "in.txt", "out.txt"}));
}

TEST(ConvertCommand, OutputKeepsItsModeAndFifosStayFifos) {
  TempDir dir;
  const std::string out = dir.file("out.txt");
  writeFile(out, "previous\n");
  // 0600 is stricter than what a new file gets under a usual umask, so a replacement that forgot
  // the mode would show.
  ASSERT_EQ(::chmod(out.c_str(), 0600), 0);
  const auto r =
      runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-o", out}, "P 117 30 5\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  struct stat info {};
  ASSERT_EQ(::stat(out.c_str(), &info), 0);
  // The mask drops the file type bits, leaving the permissions and the setuid, setgid and sticky
  // bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u) << "the existing file's mode is kept";
  EXPECT_EQ(readFile(out), "P 500000.0000 3318785.3526 5.0000\n");

  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader is there first, so geocvt's open does not wait.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The reader must stay open until the read below: without one, geocvt's open would wait, and the
  // bytes it leaves in the pipe would be lost.
  ASSERT_GE(reader, 0);
  const auto piped =
      runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-o", fifo}, "P 117 30 5\n");
  EXPECT_EQ(piped.exitCode, 0) << piped.err;
  // Zeroed, and read with one byte less than its size, so the text is terminated for the string
  // comparison.
  char received[64] = {};
  // geocvt has ended by now, so its line is already in the pipe; if it wrote nothing, the read
  // answers at once instead of hanging.
  EXPECT_GT(::read(reader, received, sizeof received - 1), 0);
  ::close(reader);
  EXPECT_STREQ(received, "P 500000.0000 3318785.3526 5.0000\n") << "written to the reader";
  // lstat looks at the name itself, so a link put in the FIFO's place would show too.
  ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO is not replaced by a file";
}

TEST(ConvertCommand, InterruptedConvertLeavesNoTemporary) {
  // A geocvt that ended early makes the write below fail instead of ending the test.
  const auto previousPipeAction = std::signal(SIGPIPE, SIG_IGN);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    // A new folder for each signal, so leftovers of one round cannot show up in the next.
    TempDir dir;
    const std::string out = dir.file("out.txt");
    writeFile(out, "previous\n");
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads its points from the pipe.
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    // The child must not keep its own copy of the write end, or its input could not end as long as
    // it runs.
    posix_spawn_file_actions_addclose(&actions, input[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // posix_spawn takes arguments as char*, so the constants are copied into buffers that can be
    // modified and that live until the call.
    std::string from = kGeodetic, to = kUtm, output = out;
    char convert[] = "convert", fromOption[] = "--from", toOption[] = "--to", outOption[] = "-o";
    char binary[] = GEOCVT_BINARY;
    char* argv[] = {binary,    convert,   fromOption,    from.data(), toOption,
                    to.data(), outOption, output.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, GEOCVT_BINARY, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    // Once this much input is taken (past the pipe's buffer), geocvt is writing.
    const std::string lines = manyPoints(50000);
    // About 1 MB is far more than a pipe holds, so write returns only when geocvt has taken most
    // of it. A short count or an error means that it ended early.
    ASSERT_EQ(::write(input[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::kill(pid, signal);
    // The write end is closed only after the wait. Closed sooner, it would give geocvt the end of
    // its input, and it could complete and replace out.txt before the signal took effect.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(input[1]);
    // geocvt must die of the signal itself and not turn it into an exit code, so that a calling
    // shell sees the interruption.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
    // The temporary must be gone although the process did not end in the normal way.
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.txt"}) << "signal " << signal;
    EXPECT_EQ(readFile(out), "previous\n") << "signal " << signal;
  }
  // The disposition belongs to the whole process, so it is put back for the tests that follow.
  std::signal(SIGPIPE, previousPipeAction);
}

}  // namespace

namespace {

TEST(ConvertCommand, OutputThatIsTheInputIsRefused) {
  // Every spelling of the input as the output: the file stays as it was and
  // nothing is opened for writing.
  TempDir dir;
  const std::string in = dir.file("pts.txt");
  const std::string points = "P 117 30 5\n";
  writeFile(in, points);
  // The folder must exist, since the system resolves "sub/../pts.txt" by walking through sub.
  std::filesystem::create_directory(dir.file("sub"));
  ASSERT_EQ(::symlink(in.c_str(), dir.file("link.txt").c_str()), 0);
  // A hard link shares the file but not the name, and resolving paths does not uncover it; the
  // files themselves must be compared.
  ASSERT_EQ(::link(in.c_str(), dir.file("hard.txt").c_str()), 0);
  const std::string rows[] = {in, dir.file("sub/../pts.txt"), dir.file("link.txt"),
                              dir.file("hard.txt")};
  for (const std::string& out : rows) {
    const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-i", in, "-o", out});
    // Exit code 2: the run is refused as a whole, before a point is read.
    EXPECT_EQ(r.exitCode, 2) << out << ": " << r.err;
    EXPECT_NE(r.err.find("is the input"), std::string::npos) << out << ": " << r.err;
    EXPECT_EQ(readFile(in), points) << out;
  }
  // The three names for the file and the folder sub remain, with no temporary beside them.
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"hard.txt", "link.txt", "pts.txt", "sub"}));
}

TEST(ConvertCommand, OutputWrittenInPlaceKeepsItsContentsUntilTheCommit) {
  // Root's group-writable file in a world-writable folder, written by user
  // nobody: the temporary cannot take root's ownership, so the file is written in
  // place. Expected lines: PROJ's cct, +proj=utm +zone=50 +ellps=WGS84.
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0777);
  const std::string points = dir.file("pts.txt"), out = dir.file("pts2.txt");
  // A folder given as input opens but cannot be read, so the run breaks off after the output has
  // been chosen.
  std::filesystem::create_directory(dir.file("somedir"));
  struct Row {
    const char* what;
    std::string input;
    int exitCode;
    std::string expected;  // pts2.txt afterwards
  };
  const Row rows[] = {
      {"an input that cannot be read", dir.file("somedir"), 2, "previous\n"},
      {"a complete conversion", points, 0, "P 500000.0000 3318785.3526 5.0000\n"},
  };
  for (const Row& row : rows) {
    // Both files are reset for each row, because the second row's result is compared with a known
    // start.
    writeFile(points, "P 117 30 5\n");
    writeFile(out, "previous\n");
    for (const std::string& path : {points, out}) {
      // Root owns the files while nobody reaches them through the group, so with mode 0664 the
      // write is allowed but ownership cannot be passed on.
      ASSERT_EQ(::chown(path.c_str(), 0, qageocvt::test::kNogroup), 0);
      ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    }
    qageocvt::test::ToolResult r;
    // The callback answers one number, so both exit codes are packed into it: 2 * 10 + 2 = 22 for
    // the unreadable input and 0 * 10 + 2 = 2 for the complete run.
    const int status = qageocvt::test::runUnprivileged([&] {
      const auto inPlace =
          runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-i", row.input, "-o", out});
      const auto same =
          runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-i", points, "-o", points});
      return inPlace.exitCode * 10 + same.exitCode;
    });
    EXPECT_EQ(status, row.exitCode * 10 + 2) << row.what << ": tens the run, units input as output";
    // In the first row the old contents must survive although there is no temporary to throw away:
    // the file may not be truncated before the conversion is complete.
    EXPECT_EQ(readFile(out), row.expected) << row.what;
    EXPECT_EQ(readFile(points), "P 117 30 5\n") << row.what << ": the input given as the output";
    struct stat info {};
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    // A file that had been replaced would belong to nobody, the user who ran geocvt.
    EXPECT_EQ(info.st_uid, 0u) << row.what << ": written in place, root's file stays root's";
  }
}

}  // namespace

namespace {

using qageocvt::test::runCommand;

// Each line's fields (split at delim), for comparing tables cell by cell.
std::vector<std::vector<std::string>> cells(const std::string& text, char delim) {
  // Splits at every delimiter and knows nothing of quotes, so a quoted comma gives two cells. A CR
  // before the line end stays in the last cell.
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    // When the last line has no newline, find answers npos and min brings the end back to the size
    // of the text.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::vector<std::string> row;
    std::string line = text.substr(start, end - start);
    for (std::size_t at = 0;;) {
      const std::size_t next = line.find(delim, at);
      // For the last field next is npos and the count becomes huge; substr cuts it at the end of
      // the line. A delimiter at the end of the line gives one more, empty field.
      row.push_back(line.substr(at, next - at));
      if (next == std::string::npos) break;
      at = next + 1;
    }
    rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

TEST(PointTables, ACsvComesOutAsItWentInWithItsCoordinatesConverted) {
  TempDir dir;
  const std::string csv =
      "name,E,N,H,code\r\n"
      "BJ01,116.3,39.9,44.25,\"kerb, north\"\r\n"
      "BJ02,116.31,39.91,43.8,\r\n";
  writeFile(dir.file("survey.csv"), csv);
  // Columns are chosen by their header names, so name and code must pass through untouched.
  const auto table = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "--columns", "E,N,H",
                                "-i", dir.file("survey.csv")});
  ASSERT_EQ(table.exitCode, 0) << table.err;
  // The same points as plain lines give the coordinates the table must hold.
  const auto plain = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm},
                               "BJ01 116.3 39.9 44.25\nBJ02 116.31 39.91 43.8\n");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  const auto expected = cells(plain.out, ' ');
  EXPECT_EQ(table.out.substr(0, table.out.find('\n') + 1), "name,E,N,H,code\r\n")
      << "the header, byte for byte";
  const auto got = cells(table.out, ',');
  // The header and two points; the text's final newline adds no empty row.
  ASSERT_EQ(got.size(), 3u) << table.out;
  for (std::size_t row = 1; row < 3; ++row) {
    // The plain output has no header, so its rows lie one behind the table's.
    EXPECT_EQ(got[row][0], expected[row - 1][0]);
    for (std::size_t c = 1; c <= 3; ++c) EXPECT_EQ(got[row][c], expected[row - 1][c]) << row;
  }
  // cells split this field at its comma, so the two halves are joined again before the comparison.
  EXPECT_EQ(got[1][4] + "," + got[1][5], "\"kerb, north\"\r") << "a quoted field kept as written";
  EXPECT_EQ(got[2][4], "\r") << "an empty field kept";

  // Two columns: no height in, none out; a semicolon table stays one.
  const auto plane = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm}, "116.3;39.9\n");
  ASSERT_EQ(plane.exitCode, 0) << plane.err;
  // The same position as BJ01 but without a height: easting and northing must equal those of the
  // run that had one.
  EXPECT_EQ(plane.out, expected[0][1] + ";" + expected[0][2] + "\n");
}

TEST(PointTables, PackedAndDmsAnglesInAndOut) {
  // The library's DMSToDegree cases (those that a table takes) as longitudes,
  // each back in the packed form it went in.
  const char* packed[] = {"120", "30.2", "30.3", "30.5959", "116.232859", "-0.3"};
  std::string in, expected;
  for (const char* value : packed) {
    in += std::string(value) + " 40.0730 5\n";
    char text[64];
    // Packed output has ten decimals, so printing the packed number itself with %.10f gives the
    // expected text: 30.2 becomes 30.2000000000.
    std::snprintf(text, sizeof text, "%.10f 40.0730000000 5.0000\n", std::strtod(value, nullptr));
    expected += text;
  }
  const auto round = runGeocvt(
      {"convert", "--from", kGeodetic, "--to", kGeodetic, "--angle-format", "packed"}, in);
  ASSERT_EQ(round.exitCode, 0) << round.err;
  // Text equality is stricter than a tolerance: a second that came back as 59.999999 would change
  // the digits.
  EXPECT_EQ(round.out, expected);

  const auto dms = runGeocvt({"convert", "--from", kGeodetic, "--to", kGeodetic, "--angle-format",
                              "packed", "--output-angle-format", "dms", "--delimiter", "comma"},
                             "P,116.232859,-40.0730,5\n");
  ASSERT_EQ(dms.exitCode, 0) << dms.err;
  // 116.232859 is 116 degrees, 23 minutes, 28.59 seconds. The seconds mark is itself a quote, so
  // in a comma table the field is quoted and the mark doubled. The minus of the latitude becomes
  // S.
  EXPECT_EQ(dms.out, "P,\"116\u00b023'28.590000\"\"E\",\"40\u00b007'30.000000\"\"S\",5.0000\n");

  // A decimal longitude taken as packed is refused where its minutes or
  // seconds reach 60, and the packed form is never guessed.
  const auto refused = runGeocvt(
      {"convert", "--from", kGeodetic, "--to", kUtm, "--angle-format", "packed"}, "116.75 40 5\n");
  // The digits after the point in 116.75 are read as 75 minutes. This is one point's failure,
  // hence 1 and not 2.
  EXPECT_EQ(refused.exitCode, 1) << refused.err;
  EXPECT_NE(refused.err.find("line 1: not a packed d.mmss angle in column 1 (x): \"116.75\"\n"),
            std::string::npos)
      << refused.err;
  const auto projected =
      runGeocvt({"convert", "--from", kUtm, "--to", kUtm, "--angle-format", "dms"}, "500000 0 0\n");
  // The angle format has nothing to apply to when both ends are projected, so the whole run is
  // refused.
  EXPECT_EQ(projected.exitCode, 2);
  EXPECT_NE(projected.err.find("neither system is geodetic"), std::string::npos) << projected.err;
}

TEST(PointTables, StandardStreamsAreWrittenDirectly) {
  TempDir dir;
  writeFile(dir.file("pts.txt"), "P 117 30 5\n");
  const std::string tool = GEOCVT_BINARY;
  const std::string convert =
      "'" + tool + "' convert --from '" + kGeodetic + "' --to '" + kUtm + "' ";
  // Two runs, one with "-" for both streams and one with /dev/stdout as the output. Each ends in a
  // pipe, which has no folder for a temporary and cannot be replaced by renaming.
  const auto piped =
      runCommand("cat '" + dir.file("pts.txt") + "' | " + convert + "-i - -o - | cat; " + convert +
                 "-i '" + dir.file("pts.txt") + "' -o /dev/stdout | cat");
  EXPECT_EQ(piped.output, "P 500000.0000 3318785.3526 5.0000\nP 500000.0000 3318785.3526 5.0000\n");

  // /dev/stdout redirected to a file: the file is written, not replaced.
  const std::string out = dir.file("out.txt");
  // The file must exist before the shell opens it, so that its inode can be noted first.
  writeFile(out, "");
  struct stat before {};
  ASSERT_EQ(::stat(out.c_str(), &before), 0);
  const auto redirected =
      runCommand(convert + "-i '" + dir.file("pts.txt") + "' -o /dev/stdout >> '" + out + "'");
  EXPECT_EQ(redirected.status, 0) << redirected.output;
  struct stat after {};
  ASSERT_EQ(::stat(out.c_str(), &after), 0);
  // Writing a temporary and renaming it over the name would give another inode and leave the
  // shell's open descriptor on the old file.
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file behind standard output is the same file";
  EXPECT_EQ(readFile(out), "P 500000.0000 3318785.3526 5.0000\n");
}

TEST(PointTables, OtherGisFormatsAreRefusedWithTheRouteThatConvertsThem) {
  TempDir dir;
  const std::string out = dir.file("out.gpkg");
  // The length 20 is given because the header contains NUL bytes, at which a plain C string would
  // end: 15 characters of text and 5 bytes. The 80 zeros bring it to 100 bytes.
  const std::pair<const char*, std::string> inputs[] = {
      {"a GeoPackage or SQLite database",
       std::string("SQLite format 3\0\x10\x00\x01\x01", 20) + std::string(80, '\0')},
      {"GeoJSON or other JSON", "{\"type\": \"FeatureCollection\", \"features\": []}\n"},
  };
  for (const auto& [kind, bytes] : inputs) {
    // Each content goes into the same name, so the kind must be told from the bytes: JSON in a
    // file called .gpkg is still reported as JSON.
    writeFile(dir.file("in.gpkg"), bytes);
    const auto r = runGeocvt(
        {"convert", "--from", kGeodetic, "--to", kUtm, "-i", dir.file("in.gpkg"), "-o", out});
    EXPECT_EQ(r.exitCode, 2) << kind;
    EXPECT_NE(r.err.find(std::string("it looks like ") + kind), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ogr2ogr -ct"), std::string::npos) << r.err;
    // The output did not exist before, so finding it now would mean that it was created ahead of
    // the check on the input.
    EXPECT_FALSE(std::filesystem::exists(out)) << kind << ": nothing written";
  }
  // A parameter file given for the points is named as one, without GDAL's route;
  // a JSON array still reads as JSON.
  for (const auto& [bytes, words] : std::vector<std::pair<std::string, std::string>>{
           {"\r\n[Param7Inf]\r\nDx=1\r\n", "a parameter file (its first section is [Param7Inf])"},
           {"[1, 2]\n", "it looks like JSON"},
           {"[Param7Inf] 1 2\n", "it looks like JSON"}}) {
    // The first content has a blank line ahead of its section and must still be known as a
    // parameter file. In the last, text follows the bracket on the same line, so it is no section
    // header and counts as JSON.
    writeFile(dir.file("in.gpkg"), bytes);
    const auto r = runGeocvt(
        {"convert", "--from", kGeodetic, "--to", kUtm, "-i", dir.file("in.gpkg"), "-o", out});
    EXPECT_EQ(r.exitCode, 2) << bytes;
    EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
    // Both sides are truth values: the ogr2ogr advice must be absent for the parameter file and
    // present for the two JSON inputs.
    EXPECT_EQ(r.err.find("ogr2ogr") == std::string::npos, words.starts_with("a parameter"))
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << bytes << ": nothing written";
  }
}

}  // namespace
