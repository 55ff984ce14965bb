// geocvt height-fit solve against an independent least squares (NumPy), its
// JSON beside par7 solve's, and the surface applied by convert --height-fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "RunTool.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

using qageocvt::test::runGeocvtLine;
using qageocvt::test::runPython;
using qageocvt::test::TempDir;
using qageocvt::test::ToolResult;
using qageocvt::test::writeFile;

namespace {

const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";
const std::string kGk = kExamples + "/beijing54-gk20.gcd";

// 30 points 40 km across in UTM whose anomaly is a known quadratic surface
// plus 1 cm of noise: "ID x y h H".
std::string network() {
  std::mt19937 random(33);
  std::uniform_real_distribution<double> spread(-20000, 20000);
  std::normal_distribution<double> noise(0, 0.01);
  std::ostringstream text;
  text.precision(17);
  for (int i = 0; i < 30; ++i) {
    const double e = spread(random), n = spread(random), h = 80 + i;
    const double anomaly =
        -9.5 + 2e-5 * e - 3e-5 * n + 4e-10 * e * e - 2e-10 * e * n + 1e-10 * n * n;
    text << "H" << i << " " << 450000 + e << " " << 4430000 + n << " " << h << " "
         << h - anomaly + noise(random) << "\n";
  }
  return text.str();
}

TEST(HeightFitCli, AgreesWithAnIndependentLeastSquares) {
  TempDir dir;
  writeFile(dir.file("heights.txt"), network());
  for (const char* surface : {"plane", "quadratic"}) {
    const ToolResult run =
        runGeocvtLine("height-fit solve --crs '" + kUtm + "' -i '" + dir.file("heights.txt") +
                      "' --surface " + surface + " --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    writeFile(dir.file("fit.json"), run.out);
    const std::string report = runPython(
        "import json, numpy as np\n"
        "d = json.load(open('" +
        dir.file("fit.json") +
        "'))\n"
        "v = np.array([[float(f) for f in l.split()[1:]] for l in open('" +
        dir.file("heights.txt") +
        "')])\n"
        "e = v[:, 0] - v[:, 0].mean(); n = v[:, 1] - v[:, 1].mean(); N = v[:, 2] - v[:, 3]\n"
        "A = np.c_[np.ones(len(e)), e, n, e * e, e * n, n * n][:, :" +
        (std::string(surface) == "plane" ? "3" : "6") +
        "]\n"
        "U, S, Vt = np.linalg.svd(A, full_matrices=False)\n"
        "c = Vt.T @ ((U.T @ N) / S)\n"
        "Q = Vt.T @ np.diag(1 / S**2) @ Vt\n"
        "res = A @ c - N\n"
        "s0 = np.sqrt(res @ res / (len(N) - A.shape[1]))\n"
        "std = s0 * np.sqrt(np.diag(Q))\n"
        "corr = Q / np.sqrt(np.outer(np.diag(Q), np.diag(Q)))\n"
        "p = list(d['parameters'].values())\n"
        "rel = lambda got, want: abs(got - want) / abs(want)\n"
        "worst = max([rel(q['value'], w) for q, w in zip(p, c)] +"
        " [rel(q['std'], w) for q, w in zip(p, std)] + [rel(d['sigma0'], s0)])\n"
        "cd = np.abs(np.array(d['correlation']) - corr).max()\n"
        "rd = np.abs(np.array([x['residual'][0] for x in d['points']]) - res).max() / s0\n"
        "print('%.3e %.3e %.3e %d' % (worst, cd, rd, d['redundancy']))\n");
    double worst = 1, correlation = 1, residual = 1;
    int redundancy = 0;
    ASSERT_EQ(
        std::sscanf(report.c_str(), "%lf %lf %lf %d", &worst, &correlation, &residual, &redundancy),
        4)
        << report;
    EXPECT_LT(worst, 1e-6) << surface << ": values, std and sigma0, relative: " << report;
    EXPECT_LT(correlation, 1e-6) << surface << report;
    EXPECT_LT(residual, 1e-6) << surface << ": residuals, in sigma0: " << report;
    EXPECT_EQ(redundancy, std::string(surface) == "plane" ? 27 : 24);  // hand: 30 - terms
    std::printf(
        "height-fit %s against NumPy: values/std/sigma0 %.1e relative, correlations "
        "%.1e, residuals %.1e sigma0\n",
        surface, worst, correlation, residual);
  }
}

// The JSON has par7 solve's keys; convert --height-fit turns the points'
// ellipsoidal heights into their local heights less the residuals; a
// destination in another system, and geocvt proj, are refused.
TEST(HeightFitCli, JsonKeysAndConvert) {
  TempDir dir;
  writeFile(dir.file("heights.txt"), network());
  const std::string fit = "height-fit solve --crs '" + kUtm + "' -i '" + dir.file("heights.txt") +
                          "' --surface quadratic";
  ASSERT_EQ(runGeocvtLine(fit + " -o '" + dir.file("surface.gcd") + "'").exitCode, 0);
  const ToolResult json = runGeocvtLine(fit + " --json");
  ASSERT_EQ(json.exitCode, 0) << json.err;
  writeFile(dir.file("fit.json"), json.out);
  const ToolResult par7 = runGeocvtLine("par7 solve --src '" + kGk + "' --dst '" + kUtm + "' -i '" +
                                        kExamples + "/beijing54-gk20-wgs84-utm50n.gcp' --json");
  ASSERT_EQ(par7.exitCode, 0) << par7.err;
  writeFile(dir.file("par7.json"), par7.out);

  std::string points;
  std::istringstream lines(network());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string id, x, y, h;
    words >> id >> x >> y >> h;
    points += id + " " + x + " " + y + " " + h + "\n";
  }
  writeFile(dir.file("points.txt"), points);
  const std::string to =
      "--from '" + kUtm + "' --to '" + kUtm + "' --height-fit '" + dir.file("surface.gcd") + "'";
  const ToolResult converted =
      runGeocvtLine("convert " + to + " -i '" + dir.file("points.txt") + "'");
  ASSERT_EQ(converted.exitCode, 0) << converted.err;
  writeFile(dir.file("local.txt"), converted.out);
  const std::string report = runPython(
      "import json\n"
      "a = json.load(open('" +
      dir.file("fit.json") +
      "'))\n"
      "b = json.load(open('" +
      dir.file("par7.json") +
      "'))\n"
      "keys = lambda d: (sorted(d), sorted(next(iter(d['parameters'].values()))),"
      " sorted(d['points'][0]))\n"
      "H = [float(l.split()[4]) for l in open('" +
      dir.file("heights.txt") +
      "')]\n"
      "out = [float(l.split()[3]) for l in open('" +
      dir.file("local.txt") +
      "')]\n"
      "r = [p['residual'][0] for p in a['points']]\n"
      "print(keys(a) == keys(b), a['maps'], len(out) == len(H) and"
      " max(abs(o - (h - v)) for o, h, v in zip(out, H, r)) < 1e-4)\n");
  EXPECT_EQ(report, "True ellipsoidal_to_local True\n");

  const ToolResult elsewhere = runGeocvtLine("convert --from '" + kUtm + "' --to '" + kGk +
                                             "' --height-fit '" + dir.file("surface.gcd") + "'");
  EXPECT_NE(elsewhere.exitCode, 0);
  EXPECT_NE(elsewhere.err.find("another system"), std::string::npos) << elsewhere.err;
  const ToolResult proj = runGeocvtLine("proj " + to);
  EXPECT_NE(proj.exitCode, 0);
  EXPECT_NE(proj.err.find("no operation for a height-anomaly surface"), std::string::npos)
      << proj.err;
}

}  // namespace
