// geocvt par7 solve and geocvt convert --par7 on the example files.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <qageocvt/QaPar7Cvt.h>

#include "RunTool.h"
#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::runGeocvtLine;
using qageocvt::test::TempDir;
using qageocvt::test::ToolResult;
using qageocvt::test::writeFile;

namespace {

const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kGk = kExamples + "/beijing54-gk20.gcd";
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";
const std::string kControlPoints = kExamples + "/beijing54-gk20-wgs84-utm50n.gcp";
const std::string kParameters = kExamples + "/beijing54-to-wgs84.par7.gcd";
const std::string kGkPoints = kExamples + "/points-beijing54-gk20.txt";

// The set the example control points were made with (source -> destination as
// the calculator solves it).
constexpr double kGenerating[7] = {-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6};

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
    if (fields >> id >> p[0] >> p[1] >> p[2] && id[0] != '#') points[id] = p;
  }
  return points;
}

// The destination columns of the control-point file: the true WGS84 UTM positions.
std::map<std::string, std::array<double, 3>> destinationsOfControlPoints() {
  std::map<std::string, std::array<double, 3>> points;
  std::istringstream in(readFile(kControlPoints));
  std::string id;
  double s[3], d[3];
  while (in >> id >> s[0] >> s[1] >> s[2] >> d[0] >> d[1] >> d[2]) points[id] = {d[0], d[1], d[2]};
  return points;
}

std::string lineOf(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  if (at == std::string::npos) return {};
  return text.substr(at, text.find('\n', at) - at);
}

TEST(Par7Cli, SolveWithDetectionRecoversTheGeneratingSet) {
  TempDir dir;
  const std::string params = dir.file("params.gcd");
  writeFile(params, "[GeoCvtInf]\nEllipsoid=1\n");
  const ToolResult run =
      runGeocvtLine(solveArguments(kControlPoints) + " --detect -o '" + params + "'");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(lineOf(run.out, "  BJ07").find("dropped"), std::string::npos) << run.out;
  EXPECT_NE(lineOf(run.out, "  BJ01").find("used"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("RMS over the"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("arc-seconds"), std::string::npos);
  EXPECT_NE(run.out.find("ppm"), std::string::npos);
  EXPECT_EQ(run.err, "") << "the library's listings only with -v";

  const std::string text = readFile(params);
  EXPECT_EQ(text.rfind("[GeoCvtInf]\nEllipsoid=1\n[Param7Inf]\n", 0), 0u) << text;
  CQaPar7Cvt par7;
  ASSERT_EQ(par7.Load4File(params.c_str()), 1);
  double v[7];
  par7.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  // Tolerances: the example coordinates are rounded to 0.1 mm.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(v[i], kGenerating[i], 0.02) << "shift " << i;
  for (int i = 3; i < 7; ++i) EXPECT_NEAR(v[i], kGenerating[i], 2e-9) << "value " << i;

  EXPECT_EQ(readFile(kParameters), text.substr(text.find("[Param7Inf]")))
      << "the example parameter file is this solve's output";
}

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
  const Case cases[] = {
      {"two points", "A 1 2 3 4 5 6\nB 7 8 9 10 11 12\n", "Points less 3"},
      {"one position", "A 1 2 3 4 5 6\nB 1 2 9 10 11 12\nC 1 2 3 4 5 6\n",
       "[2]The GPC is invalidate"},
      {"unreadable first line", "ID srcX srcY srcZ desX desY desZ\n", "cannot read control points"},
      {"missing file", "", "cannot read control points"},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file(c.points.empty() ? "absent.gcp" : "points.gcp");
    if (!c.points.empty()) writeFile(path, c.points);
    const ToolResult run = runGeocvtLine(solveArguments(path));
    EXPECT_EQ(run.exitCode, 2) << c.name;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.name << ": " << run.err;
  }
  const ToolResult unwritable =
      runGeocvtLine(solveArguments(kControlPoints) + " -o '" + dir.file("no/such/p.gcd") + "'");
  EXPECT_EQ(unwritable.exitCode, 2) << unwritable.err;
}

TEST(Par7Cli, ConvertThroughTheParametersBothWays) {
  TempDir dir;
  const auto truth = destinationsOfControlPoints();
  const ToolResult forward = runGeocvtLine("convert --from '" + kGk + "' --to '" + kUtm +
                                           "' --par7 '" + kParameters + "' -i '" + kGkPoints + "'");
  ASSERT_EQ(forward.exitCode, 0) << forward.err;
  const auto utm = pointsOf(forward.out);
  ASSERT_EQ(utm.size(), truth.size());
  // The reverse formula is first order: a few mm for these shifts.
  for (const auto& [id, p] : utm)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], truth.at(id)[i], 0.005) << id << " axis " << i;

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
  writeFile(dir.file("short.bin"), std::string(100, 'B'));
  const std::string base =
      "convert --from '" + kGk + "' --to '" + kUtm + "' -i '" + kGkPoints + "'";
  for (const std::string& file :
       {dir.file("absent.gcd"), dir.file("nosection.gcd"), dir.file("short.bin")}) {
    const ToolResult run = runGeocvtLine(base + " --par7 '" + file + "'");
    EXPECT_EQ(run.exitCode, 2) << file;
    EXPECT_NE(run.err.find("seven-parameter file"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << file;
  }
  EXPECT_EQ(runGeocvtLine(base + " --par7-inverse").exitCode, 2) << "--par7-inverse needs --par7";
}

}  // namespace
