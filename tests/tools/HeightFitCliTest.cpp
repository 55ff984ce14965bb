// geocvt height-fit solve against an independent least squares (NumPy), its
// JSON beside par7 solve's, and the surface applied by convert --height-fit,
// either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <utility>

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

// Runs the geocvt command line on a synthetic levelling network and checks a fitted height-anomaly
// surface from solving to use. The network text goes into a temporary folder, height-fit solve
// turns it into JSON or a surface file, and convert, proj or grid export then takes that surface.
// The values to compare with come from outside the fit: a NumPy decomposition, the network's own
// heights, or PROJ's cct. Each test has its own TempDir and rebuilds the network, which works
// because the text is the same on each call.
const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";
const std::string kGk = kExamples + "/beijing54-gk20.gcd";

// 30 points 40 km across in UTM whose anomaly is a known quadratic surface
// plus 1 cm of noise: "ID x y h H".
std::string network() {
  // The fixed seed is what lets a test write network() to heights.txt and later parse a second
  // call's text as the same points.
  std::mt19937 random(33);
  std::uniform_real_distribution<double> spread(-20000, 20000);
  std::normal_distribution<double> noise(0, 0.01);
  std::ostringstream text;
  // With 17 significant digits a double survives the way through text, so geocvt and NumPy start
  // from equal numbers.
  text.precision(17);
  for (int i = 0; i < 30; ++i) {
    const double e = spread(random), n = spread(random), h = 80 + i;
    // Here anomaly means h - H. At e = 10000, n = 0 it is -9.5 + 0.2 + 0.04 = -9.26, so a point
    // with h = 80 gets H = 89.26 before noise.
    const double anomaly =
        -9.5 + 2e-5 * e - 3e-5 * n + 4e-10 * e * e - 2e-10 * e * n + 1e-10 * n * n;
    text << "H" << i << " " << 450000 + e << " " << 4430000 + n << " " << h << " "
         << h - anomaly + noise(random) << "\n";
  }
  return text.str();
}

// Writes network() as heights.txt and its quadratic surface as surface.gcd.
bool writeQuadraticSurface(const TempDir& dir) {
  // heights.txt stays in the folder beside the surface; callers read it again, as the true heights
  // or as the extent of an exported grid.
  writeFile(dir.file("heights.txt"), network());
  // Callers assert on the result, so that no later command runs with a surface that was not
  // written.
  return runGeocvtLine("height-fit solve --crs '" + kUtm + "' -i '" + dir.file("heights.txt") +
                       "' --surface quadratic -o '" + dir.file("surface.gcd") + "'")
             .exitCode == 0;
}

// Solves each surface twice, by the tool and in Python. Python prints the largest differences on
// one line, and the C++ side only parses and bounds them.
TEST(HeightFitCli, AgreesWithAnIndependentLeastSquares) {
  TempDir dir;
  writeFile(dir.file("heights.txt"), network());
  for (const char* surface : {"plane", "quadratic"}) {
    const ToolResult run =
        runGeocvtLine("height-fit solve --crs '" + kUtm + "' -i '" + dir.file("heights.txt") +
                      "' --surface " + surface + " --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    writeFile(dir.file("fit.json"), run.out);
    // Past the ID the columns are x y h H, so N is h - H. Coordinates are reduced to their means
    // because single coefficients agree only about the same origin. The terms run 1, e, n, ee, en,
    // nn, and the plane takes the first 3. Parameters are paired by position, so the JSON must
    // list them in that order. Residuals are fitted minus observed, and their sign is compared
    // too.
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
    // The start values lie outside the bounds checked below, so a number that was never parsed
    // cannot pass.
    double worst = 1, correlation = 1, residual = 1;
    int redundancy = 0;
    ASSERT_EQ(
        std::sscanf(report.c_str(), "%lf %lf %lf %d", &worst, &correlation, &residual, &redundancy),
        4)
        << report;
    // The bound is relative because the coefficients run from about 10 m down to 1e-10 per metre;
    // an absolute 1e-6 would accept any quadratic term here.
    EXPECT_LT(worst, 1e-6) << surface << ": values, std and sigma0, relative: " << report;
    EXPECT_LT(correlation, 1e-6) << surface << report;
    // With sigma0 near the 1 cm noise, this bound is about 1e-8 m.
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
  // The same solve runs twice, once for the surface file and once for the JSON, so the residuals
  // read below belong to the surface that convert applies.
  const std::string fit = "height-fit solve --crs '" + kUtm + "' -i '" + dir.file("heights.txt") +
                          "' --surface quadratic";
  ASSERT_EQ(runGeocvtLine(fit + " -o '" + dir.file("surface.gcd") + "'").exitCode, 0);
  const ToolResult json = runGeocvtLine(fit + " --json");
  ASSERT_EQ(json.exitCode, 0) << json.err;
  writeFile(dir.file("fit.json"), json.out);
  // This solve serves only for the key names of its JSON; its values are not compared.
  const ToolResult par7 = runGeocvtLine("par7 solve --src '" + kGk + "' --dst '" + kUtm + "' -i '" +
                                        kExamples + "/beijing54-gk20-wgs84-utm50n.gcp' --json");
  ASSERT_EQ(par7.exitCode, 0) << par7.err;
  writeFile(dir.file("par7.json"), par7.out);

  // The local height H is left out, so convert gets just the ellipsoidal height and cannot echo
  // the expected answer.
  std::string points;
  std::istringstream lines(network());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string id, x, y, h;
    words >> id >> x >> y >> h;
    points += id + " " + x + " " + y + " " + h + "\n";
  }
  writeFile(dir.file("points.txt"), points);
  // Both sides are the fitted system, so the systems alone do not fix the direction; without
  // --height the run gives local heights.
  const std::string to =
      "--from '" + kUtm + "' --to '" + kUtm + "' --height-fit '" + dir.file("surface.gcd") + "'";
  const ToolResult converted =
      runGeocvtLine("convert " + to + " -i '" + dir.file("points.txt") + "'");
  ASSERT_EQ(converted.exitCode, 0) << converted.err;
  writeFile(dir.file("local.txt"), converted.out);
  // A residual v is fit - (h - H), and convert gives h - fit, which equals H - v. With h = 80, H =
  // 89.26 and a fit of -9.25, v is 0.01 and the output 89.25. The lengths are compared first
  // because zip would silently drop surplus lines.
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

  // Neither side is the UTM system that the surface was fitted in, so there is no place in the
  // chain where it could apply.
  const ToolResult elsewhere = runGeocvtLine("convert --from '" + kGk + "' --to '" + kGk +
                                             "' --height-fit '" + dir.file("surface.gcd") + "'");
  EXPECT_NE(elsewhere.exitCode, 0);
  EXPECT_NE(elsewhere.err.find("another system"), std::string::npos) << elsewhere.err;
  // These options have just worked with convert, so the refusal comes from proj itself. Its
  // message must also name the grid export as the way to go.
  const ToolResult proj = runGeocvtLine("proj " + to);
  EXPECT_NE(proj.exitCode, 0);
  EXPECT_NE(proj.err.find("no operation for a height-anomaly surface"), std::string::npos)
      << proj.err;
  EXPECT_NE(proj.err.find("grid export --height-fit"), std::string::npos) << proj.err;
}

// From the fitted system, local heights become ellipsoidal before the chain;
// to it, ellipsoidal heights become local after it: the two runs undo each
// other, and --height names the step only where the systems allow it.
TEST(HeightFitCli, BothWaysRoundTrip) {
  TempDir dir;
  ASSERT_TRUE(writeQuadraticSurface(dir));
  std::string local;  // ID x y H
  std::istringstream lines(network());
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string id, x, y, h, H;
    words >> id >> x >> y >> h >> H;
    local += id + " " + x + " " + y + " " + H + "\n";
  }
  writeFile(dir.file("local.txt"), local);
  const std::string fit = " --height-fit '" + dir.file("surface.gcd") + "'";
  const std::string geodetic = kExamples + "/wgs84-geodetic.gcd";
  // Only one side is the fitted system in this run and the next, so the direction follows from the
  // systems and --height is not needed.
  const ToolResult up = runGeocvtLine("convert --from '" + kUtm + "' --to '" + geodetic + "'" +
                                      fit + " -i '" + dir.file("local.txt") + "'");
  ASSERT_EQ(up.exitCode, 0) << up.err;
  writeFile(dir.file("ellipsoidal.txt"), up.out);
  const ToolResult down = runGeocvtLine("convert --from '" + geodetic + "' --to '" + kUtm + "'" +
                                        fit + " -i '" + dir.file("ellipsoidal.txt") + "'");
  ASSERT_EQ(down.exitCode, 0) << down.err;
  // With the fitted system on both sides, --height ellipsoidal selects the direction opposite to
  // the default one.
  const ToolResult asked =
      runGeocvtLine("convert --from '" + kUtm + "' --to '" + kUtm + "'" + fit +
                    " --height ellipsoidal -i '" + dir.file("local.txt") + "'");
  ASSERT_EQ(asked.exitCode, 0) << asked.err;
  writeFile(dir.file("back.txt"), down.out);
  writeFile(dir.file("asked.txt"), asked.out);
  // Heights: the round trip gives H back (to the output's 0.1 mm decimals and
  // the surface's change over the horizontal round trip), and the asked step
  // gives H + N = h less the residual, within 5 cm of the given h.
  const std::string report = runPython(
      "rows = lambda f: [l.split() for l in open(f)]\n"
      "a, b = rows('" +
      dir.file("local.txt") + "'), rows('" + dir.file("back.txt") +
      "')\n"
      "c = rows('" +
      dir.file("asked.txt") +
      "')\n"
      "h = [float(l.split()[3]) for l in open('" +
      dir.file("heights.txt") +
      "')]\n"
      "print(len(a) == len(b) == len(c) == 30,"
      " max(abs(float(p[3]) - float(q[3])) for p, q in zip(a, b)) < 2e-4,"
      " max(abs(float(p[1]) - float(q[1])) for p, q in zip(a, b)) < 2e-4,"
      " max(abs(float(p[3]) - g) for p, g in zip(c, h)) < 0.05)\n");
  EXPECT_EQ(report, "True True True True\n");

  // Going from the fitted system to the geodetic one yields ellipsoidal heights, so asking for
  // local ones contradicts the systems.
  const ToolResult contradicted = runGeocvtLine("convert --from '" + kUtm + "' --to '" + geodetic +
                                                "'" + fit + " --height local");
  EXPECT_NE(contradicted.exitCode, 0);
  EXPECT_NE(contradicted.err.find("gives local heights in that system"), std::string::npos)
      << contradicted.err;
  const ToolResult alone =
      runGeocvtLine("convert --from '" + kUtm + "' --to '" + kUtm + "' --height local");
  EXPECT_NE(alone.exitCode, 0);
  EXPECT_NE(alone.err.find("requires --geoid or --height-fit"), std::string::npos) << alone.err;
}

// grid export --height-fit samples the surface into a GTX grid over the control
// points' extent; PROJ's vgridshift on it (cct) gives what convert
// --height-fit gives: at the nodes to the output's 0.1 mm, between them to the
// bilinear interpolation of the quadratic surface, under 1 mm at 0.01 degrees
// (hand: (1100 m)^2 / 8 times second derivatives below 1e-9 per metre).
TEST(HeightFitCli, GtxExportAgreesWithVgridshift) {
  TempDir dir;
  ASSERT_TRUE(writeQuadraticSurface(dir));
  const ToolResult exported =
      runGeocvtLine("grid export --height-fit '" + dir.file("surface.gcd") + "' -i '" +
                    dir.file("heights.txt") + "' --spacing 0.01 -o '" + dir.file("s.gtx") + "'");
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_NE(exported.out.find("vgridshift"), std::string::npos) << exported.out;
  // Nodes of the grid, and points halfway between them, as "ID lon lat h".
  const std::string made = runPython(
      "import struct\n"
      "lat0, lon0, dlat, dlon, rows, cols = struct.unpack('>4d2i', open('" +
      dir.file("s.gtx") +
      "', 'rb').read(40))\n"
      "with open('" +
      dir.file("nodes.txt") + "', 'w') as n, open('" + dir.file("inside.txt") +
      "', 'w') as m:\n"
      "  for r in range(rows):\n"
      "    for c in range(cols):\n"
      "      n.write(f'N{r}_{c} {lon0 + c * dlon:.9f} {lat0 + r * dlat:.9f} 100\\n')\n"
      "      if r + 1 < rows and c + 1 < cols:\n"
      "        m.write(f'M{r}_{c} {lon0 + (c + 0.5) * dlon:.9f} {lat0 + (r + 0.37) * dlat:.9f} "
      "100\\n')\n"
      "print(rows * cols)\n");
  // More than four nodes means more than a single cell. Text that is no number gives 0 from atoi
  // and fails here.
  ASSERT_GT(std::atoi(made.c_str()), 4) << made;
  // The export and its header have been checked by now, so a machine without cct still tests that
  // much.
  if (runCommand("command -v cct >/dev/null 2>&1").status != 0) GTEST_SKIP() << "no cct";
  const std::string geodetic = kExamples + "/wgs84-geodetic.gcd";
  for (const auto& [file, tolerance] : {std::pair{"nodes.txt", 1e-4}, {"inside.txt", 1e-3}}) {
    const ToolResult ours =
        runGeocvtLine("convert --from '" + geodetic + "' --to '" + kUtm + "' --height-fit '" +
                      dir.file("surface.gcd") + "' -i '" + dir.file(file) + "'");
    ASSERT_EQ(ours.exitCode, 0) << ours.err;
    std::string cctInput;
    // Three values per line after the ID: longitude, latitude, height.
    const auto lonLat = numbers(readFile(dir.file(file)), 3, 1);
    for (std::size_t i = 0; i + 2 < lonLat.size(); i += 3) {
      char line[128];
      // cct reads four coordinates, the last being time. The position keeps its nine decimals, so
      // both programs sample the same place.
      std::snprintf(line, sizeof line, "%.9f %.9f %.4f 0\n", lonLat[i], lonLat[i + 1],
                    lonLat[i + 2]);
      cctInput += line;
    }
    writeFile(dir.file("cct.txt"), cctInput);
    // The multiplier -1 subtracts the grid value: 100 - (-9.26) = 109.26, the local height.
    // PROJ_NETWORK=OFF keeps PROJ from looking for grids online.
    const auto cct =
        runCommand("PROJ_NETWORK=OFF cct -d 6 +proj=vgridshift +grids=" + dir.file("s.gtx") +
                   " +multiplier=-1 '" + dir.file("cct.txt") + "' 2>&1");
    ASSERT_EQ(cct.status, 0) << cct.output;
    const auto expected = numbers(ours.out, 1, 3), actual = numbers(cct.output, 1, 2);
    // Only heights are compared, since convert also projects to UTM while vgridshift leaves the
    // position in degrees. Equal counts keep the indices below in range.
    ASSERT_EQ(expected.size(), actual.size()) << cct.output;
    double largest = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
      largest = std::max(largest, std::fabs(expected[i] - actual[i]));
    EXPECT_LT(largest, tolerance) << file;
    std::printf("vgridshift on the exported GTX against convert --height-fit, %s: %.2e m\n", file,
                largest);
  }
}

}  // namespace
