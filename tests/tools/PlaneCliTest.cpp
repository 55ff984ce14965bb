// geocvt plane solve against an independent least squares (NumPy), its JSON
// beside par7 solve's, and the parameters applied by convert --plane either way
// and by PROJ's cct on the pipeline that geocvt proj prints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

using qageocvt::test::numbers;
using qageocvt::test::readFile;
using qageocvt::test::runCommand;
using qageocvt::test::runGeocvtLine;
using qageocvt::test::runPython;
using qageocvt::test::TempDir;
using qageocvt::test::ToolResult;
using qageocvt::test::writeFile;

namespace {

const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kGk = kExamples + "/beijing54-gk20.gcd";
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";
const std::string kGeodetic = kExamples + "/wgs84-geodetic.gcd";
const std::string kControlPoints = kExamples + "/beijing54-gk20-wgs84-utm50n.gcp";

std::string solve(const std::string& points, const std::string& extra) {
  return "plane solve --src '" + kGk + "' --dst '" + kUtm + "' -i '" + points + "' " + extra;
}

// A synthetic network of 20 points 30 km across with known parameters and
// 2 cm of normal noise on the destination; the independent least squares in
// NumPy (an SVD of the design matrix in coordinates centred on their means, the
// Jacobian of the shifts, rotation and scale written out) gives every figure of
// the JSON again.
TEST(PlaneCli, AgreesWithAnIndependentLeastSquares) {
  TempDir dir;
  constexpr double kArcSecond = 3.141592653589793 / 180 / 3600;
  const double dx = -125.4, dy = 310.2, rotation = 12.5 * kArcSecond, scale = 8.5e-6;
  std::mt19937 random(31);
  std::uniform_real_distribution<double> spread(-15000, 15000);
  std::normal_distribution<double> noise(0, 0.02);
  std::ostringstream gcp;
  gcp.precision(17);
  for (int i = 0; i < 20; ++i) {
    const double x = 445000 + spread(random), y = 4430000 + spread(random);
    const double k = 1 + scale;
    const double X = dx + k * (x * std::cos(rotation) - y * std::sin(rotation)) + noise(random);
    const double Y = dy + k * (x * std::sin(rotation) + y * std::cos(rotation)) + noise(random);
    gcp << "S" << i << " " << x << " " << y << " 50 " << X << " " << Y << " 50\n";
  }
  writeFile(dir.file("network.gcp"), gcp.str());
  const ToolResult run = runGeocvtLine(solve(dir.file("network.gcp"), "--json"));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  writeFile(dir.file("solution.json"), run.out);

  const std::string report = runPython(
      "import json, numpy as np\n"
      "d = json.load(open('" +
      dir.file("solution.json") +
      "'))\n"
      "v = np.array([[float(f) for f in l.split()[1:]] for l in open('" +
      dir.file("network.gcp") +
      "')])\n"
      "x, y, X, Y = v[:, 0], v[:, 1], v[:, 3], v[:, 4]\n"
      "x0, y0, X0, Y0 = x.mean(), y.mean(), X.mean(), Y.mean()\n"
      "x, y, X, Y = x - x0, y - y0, X - X0, Y - Y0\n"
      "n = len(x)\n"
      "A = np.zeros((2 * n, 4)); l = np.zeros(2 * n)\n"
      "A[0::2] = np.c_[np.ones(n), np.zeros(n), x, -y]; l[0::2] = X\n"
      "A[1::2] = np.c_[np.zeros(n), np.ones(n), y, x]; l[1::2] = Y\n"
      "U, S, Vt = np.linalg.svd(A, full_matrices=False)\n"
      "u = Vt.T @ ((U.T @ l) / S)\n"
      "Q = Vt.T @ np.diag(1 / S**2) @ Vt\n"
      "res = A @ u - l\n"
      "s0 = np.sqrt(res @ res / (2 * n - 4))\n"
      "a, b = u[2], u[3]; k = np.hypot(a, b)\n"
      "J = np.array([[1, 0, -x0, y0], [0, 1, -y0, -x0], [0, 0, -b / k**2, a / k**2],"
      " [0, 0, a / k, b / k]])\n"
      "C = J @ Q @ J.T\n"
      "ref = {'Dx': X0 + u[0] - a * x0 + b * y0, 'Dy': Y0 + u[1] - b * x0 - a * y0,"
      " 'Rotation': np.arctan2(b, a), 'Scale': k - 1}\n"
      "std = dict(zip(['Dx', 'Dy', 'Rotation', 'Scale'], s0 * np.sqrt(np.diag(C))))\n"
      "corr = C / np.sqrt(np.outer(np.diag(C), np.diag(C)))\n"
      "rel = lambda got, want: abs(got - want) / abs(want)\n"
      "p = d['parameters']\n"
      "worst = max([rel(p[q]['value'], ref[q]) for q in ref] + [rel(p[q]['std'], std[q]) for q in "
      "ref]"
      " + [rel(d['sigma0'], s0)])\n"
      "corrDiff = np.abs(np.array(d['correlation']) - corr).max()\n"
      "ours = np.array([c for pt in d['points'] for c in pt['residual']])\n"
      "resDiff = np.abs(ours - res).max() / s0\n"
      "print('%.3e %.3e %.3e %d' % (worst, corrDiff, resDiff, d['redundancy']))\n");
  double worst = 1, correlation = 1, residual = 1;
  int redundancy = 0;
  ASSERT_EQ(
      std::sscanf(report.c_str(), "%lf %lf %lf %d", &worst, &correlation, &residual, &redundancy),
      4)
      << report;
  EXPECT_LT(worst, 1e-6) << "values, std and sigma0, relative: " << report;
  EXPECT_LT(correlation, 1e-6) << report;
  EXPECT_LT(residual, 1e-6) << "residuals, in sigma0: " << report;
  EXPECT_EQ(redundancy, 36);  // hand: 2 * 20 - 4
  std::printf(
      "plane solve against NumPy: values/std/sigma0 %.1e relative, correlations %.1e, "
      "residuals %.1e sigma0\n",
      worst, correlation, residual);
}

// plane solve --json carries par7 solve --json's keys, at the top, for each
// parameter and for each point; and the rules drop the example's blunder.
TEST(PlaneCli, JsonKeysAreThoseOfPar7Solve) {
  TempDir dir;
  const ToolResult plane = runGeocvtLine(solve(kControlPoints, "--detect=snooping --json"));
  ASSERT_EQ(plane.exitCode, 0) << plane.err;
  const ToolResult par7 = runGeocvtLine("par7 solve --src '" + kGk + "' --dst '" + kUtm + "' -i '" +
                                        kControlPoints + "' --json");
  ASSERT_EQ(par7.exitCode, 0) << par7.err;
  writeFile(dir.file("plane.json"), plane.out);
  writeFile(dir.file("par7.json"), par7.out);
  const std::string report = runPython(
      "import json\n"
      "a = json.load(open('" +
      dir.file("plane.json") +
      "'))\n"
      "b = json.load(open('" +
      dir.file("par7.json") +
      "'))\n"
      "keys = lambda d: (sorted(d), sorted(next(iter(d['parameters'].values()))),"
      " sorted(d['points'][0]), sorted(d['source']))\n"
      "print(keys(a) == keys(b), sorted(a['parameters']), len(a['correlation']),"
      " [p['id'] for p in a['points'] if p['status'] == 'dropped'], a['maps'])\n");
  EXPECT_EQ(report, "True ['Dx', 'Dy', 'Rotation', 'Scale'] 4 ['BJ07'] source_to_destination\n");
}

// Parameters solved from GK to UTM convert either way by --from and --to
// alone: the way back returns the start; PROJ's cct on geocvt proj's pipeline
// gives what convert gives to 0.1 mm; systems that are not the recorded ones
// are refused.
TEST(PlaneCli, ConvertEitherWayAndCctAgrees) {
  TempDir dir;
  const std::string parameters = dir.file("site.gcd");
  ASSERT_EQ(runGeocvtLine(solve(kControlPoints, "-o '" + parameters + "'")).exitCode, 0);
  std::string points, cctPoints;
  {
    std::istringstream lines(readFile(kControlPoints));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string id, x, y, z;
      words >> id >> x >> y >> z;
      points += id + " " + x + " " + y + " " + z + "\n";
      cctPoints += x + " " + y + " " + z + " 0\n";
    }
  }
  writeFile(dir.file("gk.txt"), points);
  writeFile(dir.file("gk-cct.txt"), cctPoints);
  const bool haveCct = runCommand("command -v cct >/dev/null 2>&1").status == 0;
  struct Direction {
    std::string from, to, input, cctInput;
  };
  const ToolResult forward =
      runGeocvtLine("convert --from '" + kGk + "' --to '" + kUtm + "' --plane '" + parameters +
                    "' -i '" + dir.file("gk.txt") + "'");
  ASSERT_EQ(forward.exitCode, 0) << forward.err;
  writeFile(dir.file("utm.txt"), forward.out);
  std::string utmCct;
  const auto utm = numbers(forward.out, 3, 1);
  for (std::size_t i = 0; i + 2 < utm.size(); i += 3)
    utmCct += std::to_string(utm[i]) + " " + std::to_string(utm[i + 1]) + " " +
              std::to_string(utm[i + 2]) + " 0\n";
  writeFile(dir.file("utm-cct.txt"), utmCct);
  const ToolResult back =
      runGeocvtLine("convert --from '" + kUtm + "' --to '" + kGk + "' --plane '" + parameters +
                    "' -i '" + dir.file("utm.txt") + "'");
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const auto start = numbers(points, 3, 1), returned = numbers(back.out, 3, 1);
  ASSERT_EQ(start.size(), returned.size());
  for (std::size_t i = 0; i < start.size(); ++i)
    EXPECT_NEAR(returned[i], start[i], 2e-4) << i;  // output rounded to 0.1 mm twice

  for (const Direction& d : {Direction{kGk, kUtm, "gk.txt", "gk-cct.txt"},
                             Direction{kUtm, kGk, "utm.txt", "utm-cct.txt"}}) {
    const std::string options =
        "--from '" + d.from + "' --to '" + d.to + "' --plane '" + parameters + "'";
    const ToolResult pipeline = runGeocvtLine("proj " + options);
    ASSERT_EQ(pipeline.exitCode, 0) << pipeline.err;
    EXPECT_NE(pipeline.out.find("+proj=helmert"), std::string::npos) << pipeline.out;
    EXPECT_NE(pipeline.out.find("+theta="), std::string::npos) << pipeline.out;
    if (!haveCct) continue;
    const ToolResult ours = runGeocvtLine("convert " + options + " -i '" + dir.file(d.input) + "'");
    const auto cct =
        runCommand("PROJ_NETWORK=OFF cct -d 8 " + pipeline.out.substr(0, pipeline.out.size() - 1) +
                   " '" + dir.file(d.cctInput) + "' 2>&1");
    ASSERT_EQ(cct.status, 0) << cct.output;
    const auto expected = numbers(ours.out, 3, 1), actual = numbers(cct.output, 3, 0);
    ASSERT_EQ(expected.size(), actual.size()) << cct.output;
    double largest = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
      largest = std::max(largest, std::fabs(expected[i] - actual[i]));
    EXPECT_LT(largest, 1e-4) << d.from << " -> " << d.to;
    std::printf("cct against convert --plane %s: %.2e m\n", d.from == kGk ? "forward" : "reverse",
                largest);
  }

  const ToolResult unrelated = runGeocvtLine("convert --from '" + kGeodetic + "' --to '" + kUtm +
                                             "' --plane '" + parameters + "'");
  EXPECT_NE(unrelated.exitCode, 0);
  EXPECT_NE(unrelated.err.find("not"), std::string::npos) << unrelated.err;
}

// A plane-parameter file without the record of its systems (written by hand,
// or by a program that knows only [Plane4Inf]) cannot say which way it goes:
// convert and proj refuse it and say what is missing and how to get it.
TEST(PlaneCli, FileWithoutItsSystemsIsRefused) {
  TempDir dir;
  writeFile(dir.file("bare.gcd"),
            "[Plane4Inf]\nDx=-8.4\nDy=1826.5\nRotation=9.7e-06\nScale=3e-06\n");
  for (const std::string command : {"convert", "proj"}) {
    const ToolResult run = runGeocvtLine(command + " --from '" + kGk + "' --to '" + kUtm +
                                         "' --plane '" + dir.file("bare.gcd") + "'");
    EXPECT_EQ(run.exitCode, 2) << command;
    EXPECT_NE(run.err.find("does not record the systems its parameters were solved between"),
              std::string::npos)
        << command << ": " << run.err;
    EXPECT_NE(run.err.find("plane solve -o"), std::string::npos) << command << ": " << run.err;
  }
}

}  // namespace
