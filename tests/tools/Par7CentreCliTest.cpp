// geocvt par7 solve --centre: the JSON of par7 solve with the centre, the
// centred shifts' precision on the example control points, a parameter file
// that every reader applies as the same transformation, and PROJ's cct on the
// molobadekas pipeline that geocvt proj prints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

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
const std::string kControlPoints = kExamples + "/beijing54-gk20-wgs84-utm50n.gcp";

std::string solve(const std::string& extra) {
  return "par7 solve --src '" + kGk + "' --dst '" + kUtm + "' -i '" + kControlPoints + "' " + extra;
}

// The keys are par7 solve's and "centre"; the rotations and scale and their
// precision are the Bursa-Wolf ones; the centred shifts are known to
// centimetres where the Bursa-Wolf shifts are uncertain by metres (all twelve
// example points, BJ07's blunder included: sigma0 = 0.14 m).
TEST(Par7CentreCli, JsonAndPrecision) {
  TempDir dir;
  const ToolResult plain = runGeocvtLine(solve("--json"));
  const ToolResult centred = runGeocvtLine(solve("--centre --json"));
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(centred.exitCode, 0) << centred.err;
  writeFile(dir.file("plain.json"), plain.out);
  writeFile(dir.file("centred.json"), centred.out);
  const std::string report = runPython(
      "import json\n"
      "a = json.load(open('" +
      dir.file("plain.json") +
      "'))\n"
      "b = json.load(open('" +
      dir.file("centred.json") +
      "'))\n"
      "p, q = a['parameters'], b['parameters']\n"
      "print('shift std: Bursa-Wolf', [round(p[k]['std'], 3) for k in ('Dx', 'Dy', 'Dz')],"
      " 'centred', [round(q[k]['std'], 4) for k in ('Dx', 'Dy', 'Dz')])\n"
      "print(sorted(set(b) - set(a)), sorted(a) == sorted(set(b) - {'centre'}),"
      " sorted(p) == sorted(q), len(b['centre']),"
      " all(p[k] == q[k] for k in ('Rx', 'Ry', 'Rz', 'Scale')),"
      " max(q[k]['std'] for k in ('Dx', 'Dy', 'Dz')) < 0.1,"
      " min(p[k]['std'] for k in ('Dx', 'Dy', 'Dz')) > 1)\n");
  std::printf("%s", report.c_str());
  EXPECT_NE(report.find("['centre'] True True 3 True True True\n"), std::string::npos) << report;

  const ToolResult text = runGeocvtLine(solve("--detect --centre"));
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("Molodensky-Badekas"), std::string::npos) << text.out;
}

// The file's [Param7Inf] holds the equivalent Bursa-Wolf values, so convert
// gives with it what it gives with the plain solution; geocvt proj prints
// molobadekas about the centre where helmert would serve, and cct on it gives
// what convert gives to 0.1 mm; a centre left stale by a later solve is not used.
TEST(Par7CentreCli, FileConvertAndCct) {
  TempDir dir;
  const std::string centred = dir.file("centred.gcd"), plain = dir.file("plain.gcd");
  ASSERT_EQ(runGeocvtLine(solve("--detect --centre -o '" + centred + "'")).exitCode, 0);
  ASSERT_EQ(runGeocvtLine(solve("--detect -o '" + plain + "'")).exitCode, 0);
  EXPECT_NE(readFile(centred).find("[Param7Centre]"), std::string::npos);

  std::string utm, utmCct;
  std::istringstream lines(readFile(kControlPoints));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string id, skip, x, y, z;
    words >> id >> skip >> skip >> skip >> x >> y >> z;
    utm += id + " " + x + " " + y + " " + z + "\n";
    utmCct += x + " " + y + " " + z + " 0\n";
  }
  writeFile(dir.file("utm.txt"), utm);
  writeFile(dir.file("utm-cct.txt"), utmCct);
  const std::string route = "--from '" + kUtm + "' --to '" + kGk + "'";
  const ToolResult withCentre = runGeocvtLine("convert " + route + " --par7 '" + centred +
                                              "' -i '" + dir.file("utm.txt") + "'");
  const ToolResult withoutCentre = runGeocvtLine("convert " + route + " --par7 '" + plain +
                                                 "' -i '" + dir.file("utm.txt") + "'");
  ASSERT_EQ(withCentre.exitCode, 0) << withCentre.err;
  EXPECT_EQ(withCentre.out, withoutCentre.out);

  const bool haveCct = runCommand("command -v cct >/dev/null 2>&1").status == 0;
  for (const std::string extra : {"", " --first-order"}) {
    // From UTM to Gauss-Kruger the parameters run as their formula; with
    // --first-order from Gauss-Kruger to UTM, by the formula negated.
    const std::string options =
        (extra.empty() ? route : "--from '" + kGk + "' --to '" + kUtm + "'") + " --par7 '" +
        centred + "'" + extra;
    const ToolResult pipeline = runGeocvtLine("proj " + options);
    ASSERT_EQ(pipeline.exitCode, 0) << pipeline.err;
    EXPECT_NE(pipeline.out.find("+proj=molobadekas"), std::string::npos) << pipeline.out;
    EXPECT_NE(pipeline.out.find("+px="), std::string::npos) << pipeline.out;
    if (!haveCct) continue;
    std::string input = dir.file("utm.txt"), cctInput = dir.file("utm-cct.txt");
    if (!extra.empty()) {
      const ToolResult gk = runGeocvtLine("convert " + route + " --par7 '" + centred + "' -i '" +
                                          dir.file("utm.txt") + "'");
      writeFile(dir.file("gk.txt"), gk.out);
      std::string gkCct;
      const auto values = numbers(gk.out, 3, 1);
      for (std::size_t i = 0; i + 2 < values.size(); i += 3)
        gkCct += std::to_string(values[i]) + " " + std::to_string(values[i + 1]) + " " +
                 std::to_string(values[i + 2]) + " 0\n";
      writeFile(dir.file("gk-cct.txt"), gkCct);
      input = dir.file("gk.txt");
      cctInput = dir.file("gk-cct.txt");
    }
    const ToolResult ours = runGeocvtLine("convert " + options + " -i '" + input + "'");
    ASSERT_EQ(ours.exitCode, 0) << ours.err;
    const auto cct =
        runCommand("PROJ_NETWORK=OFF cct -d 8 " + pipeline.out.substr(0, pipeline.out.size() - 1) +
                   " '" + cctInput + "' 2>&1");
    ASSERT_EQ(cct.status, 0) << cct.output;
    const auto expected = numbers(ours.out, 3, 1), actual = numbers(cct.output, 3, 0);
    ASSERT_EQ(expected.size(), actual.size()) << cct.output;
    ASSERT_FALSE(expected.empty());
    double largest = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
      largest = std::max(largest, std::fabs(expected[i] - actual[i]));
    EXPECT_LT(largest, 1e-4) << options;
    std::printf("cct on molobadekas against convert%s: %.2e m\n", extra.c_str(), largest);
  }

  // A later solve without --centre into the same file leaves the centre behind
  // values it does not belong to: convert says so, proj prints helmert.
  ASSERT_EQ(runGeocvtLine(solve("--plan-only -o '" + centred + "'")).exitCode, 0);
  const ToolResult stale = runGeocvtLine("proj " + route + " --par7 '" + centred + "'");
  ASSERT_EQ(stale.exitCode, 0) << stale.err;
  EXPECT_NE(stale.out.find("+proj=helmert"), std::string::npos) << stale.out;
  EXPECT_NE(stale.err.find("stale"), std::string::npos) << stale.err;
}

}  // namespace
