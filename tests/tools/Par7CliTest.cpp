// geocvt par7 solve and geocvt convert --par7 on the example files.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <qageocvt/QaPar7Cvt.h>

#include "RunTool.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::runGeocvt;
using qageocvt::test::runGeocvtLine;
using qageocvt::test::TempDir;
using qageocvt::test::ToolResult;
using qageocvt::test::writeFile;

namespace {

// Runs par7 solve on control points and convert on parameter files, then checks exit codes,
// messages and coordinates. The solved file is read back through the library's CQaPar7Cvt and
// compared with the set that the points were made from; converted points are compared with the
// destination columns of the control-point file. Refused runs must exit with 2 and, where an
// output file is at stake, leave it absent or unchanged. The helpers key points by ID, so
// comparing coordinates does not depend on line order. The last tests cover how control-point
// tables are read, for grid build as well.
const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kGk = kExamples + "/beijing54-gk20.gcd";
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";
const std::string kControlPoints = kExamples + "/beijing54-gk20-wgs84-utm50n.gcp";
const std::string kParameters = kExamples + "/beijing54-to-wgs84.par7.gcd";
const std::string kGkPoints = kExamples + "/points-beijing54-gk20.txt";

// The set the example control points were made with (source -> destination as
// the calculator solves it).
constexpr double kGenerating[7] = {-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6};

// Callers append further options to this string, so each addition has to begin with a blank.
std::string solveArguments(const std::string& points) {
  return "par7 solve --src '" + kGk + "' --dst '" + kUtm + "' -i '" + points + "'";
}

// "ID x y z" lines by ID.
std::map<std::string, std::array<double, 3>> pointsOf(const std::string& text) {
  std::map<std::string, std::array<double, 3>> points;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id;
    std::array<double, 3> p{};
    // Headings, comments and short lines fail one of these conditions and are passed over. A
    // repeated ID keeps its last line, so the size of the map counts IDs, not lines.
    if (fields >> id >> p[0] >> p[1] >> p[2] && id[0] != '#') points[id] = p;
  }
  return points;
}

// The destination columns of the control-point file: the true WGS84 UTM positions.
std::map<std::string, std::array<double, 3>> destinationsOfControlPoints() {
  std::map<std::string, std::array<double, 3>> points;
  std::istringstream in(readFile(kControlPoints));
  std::string id;
  // Extraction takes seven fields at a time across line ends and stops at the first record that
  // does not fit, so the file has to begin with points.
  double s[3], d[3];
  while (in >> id >> s[0] >> s[1] >> s[2] >> d[0] >> d[1] >> d[2]) points[id] = {d[0], d[1], d[2]};
  return points;
}

// Gives the text from the first match of start to the end of that line, or an empty string if
// there is no match, in which case the caller's search for a word in it fails. On a last line
// without a newline, substr clips the oversized length.
std::string lineOf(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at) - at);
}

TEST(Par7Cli, SolveWithDetectionRecoversTheGeneratingSet) {
  TempDir dir;
  const std::string params = dir.file("params.gcd");
  // The file already holds another section, which solve has to keep in front of its own.
  writeFile(params, "[GeoCvtInf]\nEllipsoid=1\n");
  const ToolResult run =
      runGeocvtLine(solveArguments(kControlPoints) + " --detect -o '" + params + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // BJ07 carries a gross error in the example data, so detection has to drop it while BJ01 stays
  // in use.
  EXPECT_NE(lineOf(run.out, "  BJ07").find("dropped"), std::string::npos) << run.out;
  EXPECT_NE(lineOf(run.out, "  BJ01").find("used"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("RMS over the"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("arc-seconds"), std::string::npos);
  EXPECT_NE(run.out.find("ppm"), std::string::npos);
  EXPECT_EQ(run.err, "") << "the library's listings only with -v";

  const std::string text = readFile(params);
  // rfind with position 0 can match only at the start, so this is a test for a prefix: the old
  // section unchanged, then the new one directly after it.
  EXPECT_EQ(text.rfind("[GeoCvtInf]\nEllipsoid=1\n[Param7Inf]\n", 0), 0u) << text;
  CQaPar7Cvt par7;
  ASSERT_EQ(par7.Load4File(params.c_str()), 1);
  double v[7];
  // The values come in the order of kGenerating: three shifts in metres, three rotations in
  // radians, then the scale.
  par7.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  // Tolerances: the example coordinates are rounded to 0.1 mm.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], kGenerating[i], 0.02) << "shift " << i;
  // Over the Earth's radius of about 6.4e6 m, 2e-9 amounts to 13 mm, the same order as the 0.02 m
  // allowed for the shifts.
  for (int i = 3; i < 7; ++i) EXPECT_NEAR(v[i], kGenerating[i], 2e-9) << "value " << i;

  // Compared byte for byte from the section name on, so a change in the solver's digits or in the
  // file format also requires a new example file.
  EXPECT_EQ(readFile(kParameters), text.substr(text.find("[Param7Inf]")))
      << "the example parameter file is this solve's output";
}

// The counterpart of the detection test: the same points without --detect must keep BJ07 in the
// solution. The listings that -v adds go to stderr, apart from the results.
TEST(Par7Cli, WithoutDetectionTheBlunderIsUsed) {
  TempDir dir;
  const ToolResult run = runGeocvtLine(solveArguments(kControlPoints) + " -v");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(lineOf(run.out, "  BJ07").find("used"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("====Cal Par7 Res===="), std::string::npos) << "-v shows the listings";
  EXPECT_NE(run.err.find("======Project Cvt By Par7======"), std::string::npos);
}

TEST(Par7Cli, SolveRefusals) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string points;  // file contents, or empty for a missing file
    const char* message;
  };
  // In the second case three lines pass the count, but their source positions are all (1, 2, 3),
  // so the number of points alone is not enough.
  const Case cases[] = {
      {"two points", "A 1 2 3 4 5 6\nB 7 8 9 10 11 12\n", "Points less 3"},
      {"one position", "A 1 2 3 4 5 6\nB 1 2 9 10 11 12\nC 1 2 3 4 5 6\n",
       "[2]The GPC is invalidate"},
      {"a header and no point", "ID srcX srcY srcZ desX desY desZ\n", "holds no control point"},
      {"missing file", "", "cannot read control points"},
  };
  for (const Case& c : cases) {
    // Empty contents select a name that is never written in this folder, which gives the
    // missing-file case.
    const std::string path = dir.file(c.points.empty() ? "absent.gcp" : "points.gcp");
    if (!c.points.empty()) writeFile(path, c.points);
    const ToolResult run = runGeocvtLine(solveArguments(path));
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
  // The points are good here, so the refusal can only come from writing into a folder that does
  // not exist.
  const ToolResult unwritable =
      runGeocvtLine(solveArguments(kControlPoints) + " -o '" + dir.file("no/such/p.gcd") + "'");
  EXPECT_EQ(unwritable.exitCode, 2) << unwritable.err;
}

TEST(Par7Cli, DegenerateSolvesAreRefusedAndNeverWritten) {
  TempDir dir;
  const std::string output = dir.file("out.gcd");
  struct Case {
    const char* name;
    std::string points;
    const char* message;
  };
  // The first four points advance by (1000, 500) on one line, which leaves the rotation about that
  // line undetermined. In the second case the positions are close but not equal: doubles near
  // 4.4e6 are about 1e-9 apart, so a step of 2e-9 survives parsing and a test for identical points
  // would not catch it.
  const Case cases[] = {
      {"collinear",
       "A 400000 4400000 50 400000 4400000 50\nB 401000 4400500 50 401000 4400500 50\n"
       "C 402000 4401000 50 402000 4401000 50\nD 403000 4401500 50 403000 4401500 50\n",
       "condition number of the scaled normal matrix"},
      {"2e-9 m apart",
       "A 400000 4400000 50 400000 4400000 50\n"
       "B 400000.000000002 4400000 50 400000.000000002 4400000 50\n"
       "C 400000 4400000.000000002 50 400000 4400000.000000002 50\n",
       "condition number"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file("points.gcp");
    writeFile(path, c.points);
    const ToolResult run = runGeocvtLine(solveArguments(path) + " -o '" + output + "'");
    EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
    // Nothing creates this file beforehand, so finding it means that a refused solve wrote its
    // result.
    EXPECT_FALSE(std::filesystem::exists(output)) << c.name << ": written all the same";
  }

  // A NaN cell leaves its line out, named, and the rest solves.
  std::string text = readFile(kControlPoints);
  // Finds srcX on the second line: past the first newline, then past the blank after the ID. This
  // relies on a single separator between the two.
  const std::size_t second = text.find('\n') + 1;
  const std::size_t field = text.find_first_of(" \t", second) + 1;
  text.replace(field, text.find_first_of(" \t", field) - field, "nan");
  const std::string spoilt = dir.file("spoilt.gcp");
  writeFile(spoilt, text);
  const ToolResult run = runGeocvtLine(solveArguments(spoilt));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("line 2: not a number in column 2 (srcX): \"nan\"; skipped"),
            std::string::npos)
      << run.err;
  // The spoilt cell must not spread into the residuals or parameters of the remaining points.
  EXPECT_EQ(run.out.find("nan"), std::string::npos) << run.out;
}

TEST(Par7Cli, SolveWillNotAppendToABinaryParameterFile) {
  TempDir dir;
  const std::string binary = dir.file("old.p7");
  // 192 bytes is the full size of the binary layout, 136 bytes and seven doubles of 8, so the
  // refusal does not come from an odd length.
  const std::string bytes(192, '\x01');
  writeFile(binary, bytes);
  const ToolResult run = runGeocvtLine(solveArguments(kControlPoints) + " -o '" + binary + "'");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("not a text parameter file"), std::string::npos) << run.err;
  EXPECT_EQ(readFile(binary), bytes) << "left as it was";

  const std::string text = dir.file("new.gcd");
  // The leading empty line checks that a text file is still recognised as text when it does not
  // open with a section.
  writeFile(text, "\n[GeoCvtInf]\nEllipsoid=0\n");
  EXPECT_EQ(runGeocvtLine(solveArguments(kControlPoints) + " -o '" + text + "'").exitCode, 0);
  EXPECT_NE(readFile(text).find("[Param7Inf]"), std::string::npos);
}

TEST(Par7Cli, ConvertThroughTheParametersBothWays) {
  TempDir dir;
  const auto truth = destinationsOfControlPoints();
  const ToolResult forward = runGeocvtLine("convert --from '" + kGk + "' --to '" + kUtm +
                                           "' --par7 '" + kParameters + "' -i '" + kGkPoints + "'");
  ASSERT_EQ(forward.exitCode, 0) << forward.err;
  const auto utm = pointsOf(forward.out);
  // Equal sizes show that no point was lost; at() below would throw on an ID that is not among the
  // control points.
  ASSERT_EQ(utm.size(), truth.size());
  // The reverse formula is first order: a few mm for these shifts.
  for (const auto& [id, p] : utm)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], truth.at(id)[i], 0.005) << id << " axis " << i;

  // The forward result is the input of the way back, so the comparison with the original points
  // covers both runs together.
  writeFile(dir.file("utm.txt"), forward.out);
  const ToolResult back =
      runGeocvtLine("convert --from '" + kUtm + "' --to '" + kGk + "' --par7 '" + kParameters +
                    "' --par7-inverse -i '" + dir.file("utm.txt") + "'");
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const auto gk = pointsOf(readFile(kGkPoints));
  const auto gkBack = pointsOf(back.out);
  ASSERT_EQ(gkBack.size(), gk.size());
  for (const auto& [id, p] : gkBack)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], gk.at(id)[i], 0.005) << id << " axis " << i;

  // A control run without parameters. If BJ01's height agreed here as well, the agreement above
  // would say nothing about the datum step.
  const ToolResult without =
      runGeocvtLine("convert --from '" + kGk + "' --to '" + kUtm + "' -i '" + kGkPoints + "'");
  ASSERT_EQ(without.exitCode, 0);
  const auto plain = pointsOf(without.out);
  EXPECT_GT(std::fabs(plain.at("BJ01")[2] - truth.at("BJ01")[2]), 10.0)
      << "the datum step is what brings the heights together";
}

TEST(Par7Cli, ConvertRefusesBadParameterFiles) {
  TempDir dir;
  writeFile(dir.file("nosection.gcd"), "[GeoCvtInf]\nEllipsoid=0\n");
  // 100 bytes end even before the place where the seven values of a binary file begin.
  writeFile(dir.file("short.bin"), std::string(100, 'B'));
  const std::string base =
      "convert --from '" + kGk + "' --to '" + kUtm + "' -i '" + kGkPoints + "'";
  // Three ways to have no parameters: no file, a text file without the [Param7Inf] section, and a
  // binary file cut short.
  for (const std::string& file :
       {dir.file("absent.gcd"), dir.file("nosection.gcd"), dir.file("short.bin")}) {
    const ToolResult run = runGeocvtLine(base + " --par7 '" + file + "'");
    EXPECT_EQ(run.exitCode, 2) << file;
    EXPECT_NE(run.err.find("seven-parameter file"), std::string::npos) << run.err;
    // No coordinates may reach stdout, where a script could take untransformed points for
    // converted ones.
    EXPECT_EQ(run.out, "") << file;
  }
  EXPECT_EQ(runGeocvtLine(base + " --par7-inverse").exitCode, 2) << "--par7-inverse needs --par7";
}

// The binary layout: 136 bytes not read, then the seven doubles little-endian.
std::string binaryPar7(const double (&v)[7]) {
  // The filler's value does not matter, since these bytes are not read. With the 56 bytes of the
  // doubles the result is 192 bytes long.
  std::string bytes(136, 'B');
  for (const double value : v) {
    unsigned char raw[8];
    std::memcpy(raw, &value, 8);
    // Byte i is taken from the other end on a big-endian machine, so the file is little-endian
    // wherever the test runs.
    for (int i = 0; i < 8; ++i)
      bytes += static_cast<char>(raw[std::endian::native == std::endian::little ? i : 7 - i]);
  }
  return bytes;
}

TEST(Par7Cli, ConvertChecksWhatTheParameterFilesHold) {
  TempDir dir;
  // The direction given, as files without the record of their systems need it.
  const std::string base = "convert --from '" + kGk + "' --to '" + kUtm + "' -i '" + kGkPoints +
                           "' --par7-direction source-to-destination --par7 '";
  const ToolResult reference = runGeocvtLine(base + kParameters + "'");
  ASSERT_EQ(reference.exitCode, 0) << reference.err;

  struct Case {
    const char* name;
    std::string contents;
    const char* refusal;  // nullptr: gives the reference output
  };
  const std::string text = readFile(kParameters);
  std::string nan = text;
  // Only the key is replaced, so the old digits stay behind the #, and the value now begins with
  // nan.
  nan.replace(nan.find("Dx="), 3, "Dx=nan#");
  // The first 136 bytes of a binary file tell nothing, so its values have to decide whether it is
  // a parameter file: the generating set passes, while a shift of 1e5 m, a rotation of 0.5 rad or
  // a NaN is refused.
  const Case cases[] = {
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + text, nullptr},
      {"binary, plausible", binaryPar7(kGenerating), nullptr},
      {"Dx=nan", nan, "Dx is not a finite number"},
      {"a point file", readFile(kGkPoints), "neither a text file"},
      {"binary, shift of 1e5 m", binaryPar7({1e5, 0, 0, 0, 0, 0, 0}), "neither a text file"},
      {"binary, rotation of 0.5 rad", binaryPar7({0, 0, 0, 0.5, 0, 0, 0}), "neither a text file"},
      {"binary, NaN scale", binaryPar7({0, 0, 0, 0, 0, 0, NAN}), "neither a text file"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same name, binary contents included, which shows that the kind of
    // file is told from its contents and not from its extension.
    const std::string path = dir.file("p7.gcd");
    writeFile(path, c.contents);
    const ToolResult run = runGeocvtLine(base + path + "'");
    if (c.refusal == nullptr) {
      EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
      // The binary file holds the generating set, the text file the set solved
      // from it: within a few mm of each other.
      const auto got = pointsOf(run.out), expected = pointsOf(reference.out);
      ASSERT_EQ(got.size(), expected.size()) << c.name;
      for (const auto& [id, p] : got)
        for (int i = 0; i < 3; ++i)
          EXPECT_NEAR(p[i], expected.at(id)[i], 0.01) << c.name << ", " << id << " axis " << i;
    } else {
      EXPECT_EQ(run.exitCode, 2) << c.name;
      EXPECT_EQ(run.out, "") << c.name;
      EXPECT_NE(run.err.find(c.refusal), std::string::npos) << c.name << ": " << run.err;
    }
  }
}

}  // namespace

namespace {

// "ID srcX srcY srcZ desX desY desZ" lines of the example control points, by ID.
std::map<std::string, std::string> exampleControlLines() {
  std::map<std::string, std::string> lines;
  std::istringstream in(readFile(kControlPoints));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string id;
    // The stored text keeps the blank in front of its first number, so callers join an ID to it
    // without adding a separator.
    if (fields >> id && id[0] != '#') lines[id] = line.substr(line.find(id) + id.size());
  }
  return lines;
}

// Destinations made from sources through the example parameters, as control lines.
std::string controlLinesThroughTheExample(const std::vector<std::array<double, 3>>& sources) {
  // The points go to convert on stdin under the names P0, P1 and so on. The sources are printed
  // with the same six decimals here and in the control lines, so both hold equal positions.
  std::string input;
  for (std::size_t k = 0; k < sources.size(); ++k)
    input += "P" + std::to_string(k) + " " + std::to_string(sources[k][0]) + " " +
             std::to_string(sources[k][1]) + " " + std::to_string(sources[k][2]) + "\n";
  const ToolResult made = qageocvt::test::runGeocvt(
      {"convert", "--from", kGk, "--to", kUtm, "--par7", kParameters}, input);
  std::string lines;
  std::istringstream in(made.out);
  // Output line k is paired with source k by position, so convert has to give one line per point
  // in the order of the input.
  for (std::size_t k = 0; k < sources.size(); ++k) {
    std::string id, x, y, z;
    in >> id >> x >> y >> z;
    lines += id + " " + std::to_string(sources[k][0]) + " " + std::to_string(sources[k][1]) + " " +
             std::to_string(sources[k][2]) + " " + x + " " + y + " " + z + "\n";
  }
  return lines;
}

TEST(Par7Cli, RejectionThatLeavesTooLittleIsRefused) {
  // Four copies each of BJ01 and BJ02, and BJ03 moved 5 m: each rule drops BJ03
  // and keeps two positions, which determine nothing.
  TempDir dir;
  const auto lines = exampleControlLines();
  std::string points;
  // Eight points, but only two positions. Together with BJ03 there are three, so the input gets
  // past a check made before the rejection, and the check has to be made again on what is left.
  for (const char* id : {"BJ01", "BJ02"})
    for (int copy = 0; copy < 4; ++copy)
      points += std::string(id) + "_" + std::to_string(copy) + lines.at(id) + "\n";
  std::istringstream bj03(lines.at("BJ03"));
  double v[6];
  bj03 >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
  // Only srcX moves. The destination stays, so the 5 m appear as a misfit of this one point.
  points += "BJ03 " + std::to_string(v[0] + 5) + " " + std::to_string(v[1]) + " " +
            std::to_string(v[2]) + " " + std::to_string(v[3]) + " " + std::to_string(v[4]) + " " +
            std::to_string(v[5]) + "\n";
  writeFile(dir.file("copies.gcp"), points);
  for (const char* detect : {"--detect", "--detect=snooping"}) {
    // Yields detect.gcd and detect=snooping.gcd. With separate names, a file left by the first
    // rule cannot be taken for one of the second.
    const std::string output = dir.file(std::string(detect).substr(2) + ".gcd");
    const ToolResult run = runGeocvtLine(solveArguments(dir.file("copies.gcp")) + " " + detect +
                                         " -o '" + output + "'");
    EXPECT_EQ(run.exitCode, 2) << detect << ": " << run.out;
    EXPECT_NE(run.err.find("among the points that the gross-error rejection kept"),
              std::string::npos)
        << detect << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(output)) << detect << ": nothing written";
  }
}

TEST(Par7Cli, WeakGeometryIsNamedAndTheConditionReported) {
  // Four points on a line 42 km long at one height: solvable, barely.
  TempDir dir;
  // The destinations come from the example parameters, so the points fit and the weakness lies in
  // the geometry alone. In space the Earth's curvature bows this line about 35 m off its chord (42
  // km squared over 8 times 6371 km), against some 0.2 m for the 3.4 km line that is refused as
  // collinear.
  writeFile(dir.file("line.gcp"), controlLinesThroughTheExample({{400000, 4400000, 50},
                                                                 {414000, 4400000, 50},
                                                                 {428000, 4400000, 50},
                                                                 {442000, 4400000, 50}}));
  const ToolResult line = runGeocvtLine(solveArguments(dir.file("line.gcp")) + " --json");
  ASSERT_EQ(line.exitCode, 0) << line.err;
  // A weak solution is a warning on stderr and not a refusal: the exit code stays 0 and stdout
  // still carries the JSON.
  EXPECT_NE(line.err.find("warning: the points determine the parameters poorly"), std::string::npos)
      << line.err;
  // The warning has to name the uncertain parameter with its precision; the escape is the
  // plus-minus sign in UTF-8.
  EXPECT_NE(line.err.find("Dx \u00b1"), std::string::npos) << line.err;
  EXPECT_NE(line.out.find("\"condition\": "), std::string::npos);

  const ToolResult example = runGeocvtLine(solveArguments(kControlPoints) + " --detect");
  ASSERT_EQ(example.exitCode, 0);
  EXPECT_EQ(example.err, "") << "the example network is well determined";
}

TEST(Par7Cli, RefusesACriticalValueThatIsNoPositiveNumber) {
  // Usual number parsing accepts inf and nan, and a test such as value <= 0 is false for both, so
  // they need a check of their own.
  for (const char* value : {"0", "-3", "inf", "nan"}) {
    const ToolResult run = runGeocvtLine(solveArguments(kControlPoints) +
                                         " --detect=snooping --critical-value " + value);
    EXPECT_EQ(run.exitCode, 2) << value;
    EXPECT_NE(run.err.find("--critical-value must be a positive finite number"), std::string::npos)
        << value << ": " << run.err;
  }
}

TEST(Par7Cli, JsonIsUtf8WhateverTheIdsHold) {
  // IDs in GBK (北京 is B1 B1 BE A9), a control byte and a lone UTF-8 lead byte.
  TempDir dir;
  const auto lines = exampleControlLines();
  // The second ID is valid UTF-8 with a control byte, and the fourth is a complete three-byte
  // character; both have to come through unchanged.
  const std::string ids[] = {"\xb1\xb1\xbe\xa9", "BJ\x02", "X\xe5", "\xe5\x8c\x97"};
  std::string points;
  int k = 0;
  // The map is sorted by ID, so the first four points take the new names in this order and keep
  // their own coordinates.
  for (const auto& [id, rest] : lines) points += (k < 4 ? ids[k++] : id) + rest + "\n";
  writeFile(dir.file("gbk.gcp"), points);
  const ToolResult run = runGeocvtLine(solveArguments(dir.file("gbk.gcp")) + " --json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("not UTF-8"), std::string::npos) << run.err;
  writeFile(dir.file("out.json"), run.out);
  // Python decodes the file strictly and json.load rejects raw control characters, so a stray byte
  // or an unescaped 02 would already fail here. PYTHONIOENCODING lets it print these characters
  // under any locale.
  const auto check = qageocvt::test::runCommand(
      "PYTHONIOENCODING=utf-8 /usr/bin/python3 -c 'import json,sys; d=json.load(open(sys.argv[1], "
      "encoding=\"utf-8\")); "
      "print(\"|\".join(p[\"id\"] for p in d[\"points\"][:4]))' '" +
      dir.file("out.json") + "'");
  ASSERT_EQ(check.status, 0) << check.output;
  // Each byte that is not UTF-8 becomes one replacement character: four for the GBK name, one for
  // the lone lead byte.
  EXPECT_EQ(check.output, "\ufffd\ufffd\ufffd\ufffd|BJ\x02|X\ufffd|\xe5\x8c\x97\n");
}

}  // namespace

namespace {

// Lines that are not points, the same in both control-point files: what each
// command says of them (hand: the fields each line lacks or fails on).
TEST(ControlPointFiles, SkippedLinesAreNamedWithTheirReasons) {
  TempDir dir;
  const auto lines = exampleControlLines();
  std::string par7 = "BJ01" + lines.at("BJ01") + "\n";
  par7 += "X1;1;2;3;4;5;6\n";              // line 2: semicolons
  par7 += "X2 1 2 3 4 5\n";                // line 3: a field missing
  par7 += "X3 1 2 3 4 five 6\n";           // line 4: a word for a number
  par7 += "\n# a comment, not a point\n";  // lines 5 and 6: passed over quietly
  for (const char* id : {"BJ02", "BJ03", "BJ04", "BJ05"}) par7 += id + lines.at(id) + "\n";
  writeFile(dir.file("points.gcp"), par7);
  const ToolResult solve = runGeocvtLine(solveArguments(dir.file("points.gcp")) + " --json");
  ASSERT_EQ(solve.exitCode, 0) << solve.err;
  const std::string file = dir.file("points.gcp");
  const std::string layout = "srcX,srcY,srcZ,desX,desY,desZ or ID,srcX,srcY,srcZ,desX,desY,desZ";
  EXPECT_EQ(solve.err, "geocvt: " + file + " line 2: too few fields (1; the table's lines are " +
                           layout + "); skipped\n" + "geocvt: " + file +
                           " line 3: not a number in column 1 (srcX): \"X2\" (an ID and a field "
                           "missing?); skipped\n" +
                           "geocvt: " + file +
                           " line 4: not a number in column 6 (desY): \"five\"; skipped\n");
  // The JSON repeats the reasons with the line number as a field of its own and the quotes inside
  // them escaped.
  EXPECT_NE(solve.out.find("\"skipped\": [\n    {\"line\": 2, \"reason\": \"too few fields (1;"),
            std::string::npos)
      << solve.out;
  EXPECT_NE(solve.out.find("{\"line\": 4, \"reason\": \"not a number in column 6 (desY): "
                           "\\\"five\\\"\"}"),
            std::string::npos)
      << solve.out;

  writeFile(dir.file("heights.txt"),
            "P1 116.1 39.9 50 40\nP2;116.2;39.9;50;40\n"
            "P3 116.2 39.8 50 40\nP4 116.3 39.7 x 40\n"
            "P5 116.1 39.7 50 40\nP6 116.3 39.9 50 40\n");
  const ToolResult build = runGeocvt({"grid", "build", "--crs", kExamples + "/wgs84-geodetic.gcd",
                                      "-i", dir.file("heights.txt"), "-o", dir.file("g.grd")});
  EXPECT_NE(build.err.find("heights.txt line 2: too few fields (1; the table's lines are "
                           "GrdX,GrdY,GrdZ,AltZ or ID,GrdX,GrdY,GrdZ,AltZ); skipped"),
            std::string::npos)
      << build.err;
  EXPECT_NE(build.err.find("heights.txt line 4: not a number in column 4 (GrdZ): \"x\"; skipped"),
            std::string::npos)
      << build.err;
}

}  // namespace

namespace {

TEST(Par7Cli, OutputThatCannotBeWrittenOrIsTheInput) {
  TempDir dir;
  // Works on a copy, so that a failing check cannot damage the example file other tests read.
  writeFile(dir.file("points.gcp"), readFile(kControlPoints));
  // The ./ makes the two paths differ as text, so comparing the strings would not reveal that
  // output and input are one file.
  const ToolResult same = runGeocvtLine(solveArguments(dir.file("points.gcp")) + " -o '" +
                                        dir.file("./points.gcp") + "'");
  EXPECT_EQ(same.exitCode, 2);
  EXPECT_NE(same.err.find("is the control-point file"), std::string::npos) << same.err;
  EXPECT_EQ(readFile(dir.file("points.gcp")), readFile(kControlPoints)) << "left as it was";

  const ToolResult missing = runGeocvtLine(solveArguments(kControlPoints) + " -o '" +
                                           dir.file("no-such-folder/p.gcd") + "'");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot write the parameters into " +
                             dir.file("no-such-folder/p.gcd") + ": No such file or directory"),
            std::string::npos)
      << missing.err;
}

}  // namespace

namespace {

// The example control points as a CSV with a header, its columns in another
// order and one more column: par7 solve and grid build read it as they read
// the plain file.
TEST(ControlPointFiles, ACsvWithChosenColumnsReadsAsThePlainFile) {
  TempDir dir;
  // The destination columns are reversed and a column without use stands first, so reading by
  // position instead of by name would give wrong points.
  std::string csv = "code;dz;dy;dx;id;sx;sy;sz\n";
  for (const auto& [id, values] : exampleControlLines()) {
    std::istringstream in(values);
    double v[6];
    in >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5];
    std::ostringstream row;
    // 17 digits give back the same doubles that were read, which the comparison of the two reports
    // depends on.
    row.precision(17);
    row << "mark;" << v[5] << ";" << v[4] << ";" << v[3] << ";" << id << ";" << v[0] << ";" << v[1]
        << ";" << v[2] << "\n";
    csv += row.str();
  }
  writeFile(dir.file("points.csv"), csv);
  const ToolResult plain = runGeocvtLine(solveArguments(kControlPoints) + " --detect");
  const ToolResult table = runGeocvtLine(solveArguments(dir.file("points.csv")) +
                                         " --detect --columns id,sx,sy,sz,dx,dy,dz");
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(table.exitCode, 0) << table.err;
  // The full text has to match, the order of the points included. The CSV rows are sorted by ID,
  // so this relies on the example file being in that order too.
  EXPECT_EQ(table.out, plain.out);

  std::string heights = "name,x,y,ellipsoidal,local\n";
  std::istringstream lines(readFile(kExamples + "/height-points-wgs84.txt"));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string id, x, y, h, H;
    in >> id >> x >> y >> h >> H;
    // The fields are copied as text, so no rounding comes between the two height files.
    heights += id + "," + x + "," + y + "," + h + "," + H + "\n";
  }
  writeFile(dir.file("heights.csv"), heights);
  const std::string crs = kExamples + "/wgs84-geodetic.gcd";
  const ToolResult plainGrid =
      runGeocvt({"grid", "build", "--crs", crs, "-i", kExamples + "/height-points-wgs84.txt", "-o",
                 dir.file("plain.grd")});
  // No --columns here: the fields already stand in the table's own order, and only the separator
  // and the header line differ from the plain file.
  const ToolResult tableGrid = runGeocvt(
      {"grid", "build", "--crs", crs, "-i", dir.file("heights.csv"), "-o", dir.file("table.grd")});
  ASSERT_EQ(plainGrid.exitCode, 0) << plainGrid.err;
  ASSERT_EQ(tableGrid.exitCode, 0) << tableGrid.err;
  // Equal bytes mean that every node of the two grids agrees, not just their extent.
  EXPECT_EQ(readFile(dir.file("table.grd")), readFile(dir.file("plain.grd")));
}

}  // namespace
