// geocvt-dialogs, the host program of the dialogs, run with each of its
// documented commands on the offscreen platform, as the README and the picture
// script run them: every walk through the dialogs ends, within a time limit that
// fails the test rather than hang it, with the pictures written and the result
// printed; help and argument errors need no display at all.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using qageocvt::test::CommandRun;
using qageocvt::test::runCommand;
using qageocvt::test::TempDir;

constexpr const char* kExamples = QAGEOCVT_EXAMPLES;
// Seconds a run may take (a sanitizer build included) before it is killed; a
// killed run exits with 124.
constexpr int kTimeLimit = 120;

std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string example(const char* name) {
  return std::string(kExamples) + "/" + name;
}

// geocvt-dialogs with the arguments and the environment (options of env first,
// then settings), standard error after standard output.
CommandRun dialogs(const TempDir& dir, const std::string& arguments,
                   const std::string& environment = "QT_QPA_PLATFORM=offscreen LANGUAGE=en_US") {
  return runCommand("timeout -k 5 " + std::to_string(kTimeLimit) + " env " + environment +
                    " XDG_CONFIG_HOME=" + quoted(dir.path()) + " " + quoted(QAGEOCVT_DIALOGS_TOOL) +
                    " " + arguments + " 2>&1");
}

int exitStatus(const CommandRun& run) {
  return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

void expectLines(const CommandRun& run, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    EXPECT_NE(run.output.find(line), std::string::npos) << line << " in\n" << run.output;
}

// A PNG picture of at least the given size.
void expectPicture(const std::string& path, int minWidth, int minHeight) {
  const QImage image(QString::fromStdString(path), "PNG");
  ASSERT_FALSE(image.isNull()) << path;
  EXPECT_GE(image.width(), minWidth) << path;
  EXPECT_GE(image.height(), minHeight) << path;
}

double printedValue(const std::string& output, const std::string& key) {
  const std::size_t at = output.find("\n" + key + "=");
  if (at == std::string::npos) return NAN;
  return std::strtod(output.c_str() + at + key.size() + 2, nullptr);
}

TEST(GeocvtDialogs, HelpAndArgumentErrorsNeedNoDisplay) {
  TempDir dir;
  const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
  const struct {
    const char* arguments;
    int status;
    const char* shown;
  } cases[] = {
      {"--help", 0, "Usage:"},
      // CMakeLists.txt's project(... VERSION), as the build passes it to this test.
      {"--version", 0, "geocvt-dialogs " QAGEOCVT_PROJECT_VERSION "\n"},
      {"height --help", 0, "--calculator-screenshot"},
      {"par7 --help", 0, "--calculator-screenshot"},
      {"--no-such-option", 2, "--no-such-option"},
      {"par7 --points", 2, "--points"},
      {"height --calculator-screenshot x.png", 2, "--points"},
      // Arguments that are right: the dialog is refused, with the reason.
      {"", 3, "no dialog can be shown"},
      {"par7", 3, "no dialog can be shown"},
  };
  for (const auto& c : cases) {
    const CommandRun run = dialogs(dir, c.arguments, noDisplay);
    EXPECT_EQ(exitStatus(run), c.status) << c.arguments << ":\n" << run.output;
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.arguments << ":\n" << run.output;
  }
}

TEST(GeocvtDialogs, ShowsTheDialogOfTheFileAndPrintsTheParameters) {
  TempDir dir;
  const std::string png = dir.file("dialog.png");
  const CommandRun run =
      dialogs(dir, quoted(example("beijing54-gk20.gcd")) + " --screenshot " + quoted(png));
  EXPECT_EQ(exitStatus(run), 0) << run.output;
  expectLines(run, {"Set_Cvt_Par_ByGUI=0\n", "Ellipsoid=1\n", "Projectid=2\n",
                    "ProjectCenMeri=117 (deg)\n", "ProjectFalseEas=500000\n"});
  expectPicture(png, 200, 100);
}

TEST(GeocvtDialogs, ChooserScreenshotSavesTheFileChooserOfLoad) {
  TempDir dir;
  const std::string png = dir.file("chooser.png");
  const CommandRun run = dialogs(dir, "--chooser-screenshot " + quoted(png));
  EXPECT_EQ(exitStatus(run), 0) << run.output;
  expectLines(run, {"Set_Cvt_Par_ByGUI=0\n"});
  expectPicture(png, 200, 100);
}

TEST(GeocvtDialogs, Par7ShowsTheDialogOfTheFileAndPrintsTheParameters) {
  TempDir dir;
  const std::string png = dir.file("par7.png");
  const CommandRun run = dialogs(dir, "par7 " + quoted(example("beijing54-to-wgs84.par7.gcd")) +
                                          " --screenshot " + quoted(png));
  EXPECT_EQ(exitStatus(run), 0) << run.output;
  // The values of the example file, printed with 15 significant digits.
  expectLines(run, {"Set_Cvt_Par_ByGUI=0\n", "Dx=-15.7962077511475\n", "Rz=-9.70022694273993e-06\n",
                    "Scale=-2.79958083526655e-06\n"});
  expectPicture(png, 200, 100);
}

// The calculator walk: points and both systems loaded through the buttons,
// "Calculator", the picture, OK in both dialogs; the parameters printed are those
// of "geocvt par7 solve --plan-only" ("Plan Only" is checked when the calculator
// opens), through the setting dialog's boxes (15 significant digits).
TEST(GeocvtDialogs, Par7CalculatorScreenshotSolvesTheExample) {
  TempDir dir;
  const std::string png = dir.file("calculator.png");
  const CommandRun run = dialogs(dir, "par7 --calculator-screenshot " + quoted(png) + " --points " +
                                          quoted(example("beijing54-gk20-wgs84-utm50n.gcp")) +
                                          " --src " + quoted(example("beijing54-gk20.gcd")) +
                                          " --dst " + quoted(example("wgs84-utm50n.gcd")));
  EXPECT_EQ(exitStatus(run), 0) << run.output;
  expectLines(run, {"Set_Cvt_Par_ByGUI=1\n"});
  EXPECT_EQ(run.output.find("message"), std::string::npos) << run.output;
  expectPicture(png, 400, 200);
#ifdef QAGEOCVT_GEOCVT_TOOL
  const std::string solved = dir.file("solved.gcd");
  const CommandRun solve = runCommand(
      quoted(QAGEOCVT_GEOCVT_TOOL) + " par7 solve --plan-only --src " +
      quoted(example("beijing54-gk20.gcd")) + " --dst " + quoted(example("wgs84-utm50n.gcd")) +
      " -i " + quoted(example("beijing54-gk20-wgs84-utm50n.gcp")) + " -o " + quoted(solved) +
      " 2>&1");
  ASSERT_EQ(solve.status, 0) << solve.output;
  CQaPar7Cvt expected;
  ASSERT_EQ(expected.Load4File(solved.c_str()), 1);
  double v[7];
  expected.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  const char* keys[] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale"};
  for (int i = 0; i < 7; ++i)
    EXPECT_NEAR(printedValue(run.output, keys[i]), v[i], std::abs(v[i]) * 1e-14)
        << keys[i] << " in\n"
        << run.output;
#endif
}

TEST(GeocvtDialogs, HeightScreenshotShowsTheGridAndCancels) {
  TempDir dir;
  const std::string png = dir.file("height.png");
  const CommandRun run =
      dialogs(dir, "height " + quoted(example("height-grid.grd")) + " --screenshot " + quoted(png));
  EXPECT_EQ(exitStatus(run), 0) << run.output;
  CQaAltCvt grid;
  ASSERT_EQ(grid.Load4File(example("height-grid.grd").c_str()), 1);
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  float* values = nullptr;
  grid.Get_Cvt_Par(&lon0, &lat0, &dLon, &dLat, &nLon, &nLat, &values);
  expectLines(run, {"Set_Cvt_Par_ByGUI=0\n", "nLon=" + std::to_string(nLon) + "\n",
                    "nLat=" + std::to_string(nLat) + "\n"});
  expectPicture(png, 200, 100);
}

// --points: "Calc By GCPs" with the file, "Calculator", OK in the calculator;
// then the height-grid dialog is saved and cancelled, or, without --screenshot,
// closed with OK, which writes the computed grid into the named file.
TEST(GeocvtDialogs, HeightPointsGoThroughTheCalculator) {
  TempDir dir;
  const std::string grid = dir.file("grid.grd");
  const std::string original = qageocvt::test::readFile(example("height-grid.grd"));
  const std::string calculator = dir.file("calculator.png");
  const std::string dialog = dir.file("dialog.png");
  const std::string points = " --points " + quoted(example("height-points-wgs84.txt"));

  qageocvt::test::writeFile(grid, original);
  const CommandRun pictures =
      dialogs(dir, "height " + quoted(grid) + points + " --calculator-screenshot " +
                       quoted(calculator) + " --screenshot " + quoted(dialog));
  EXPECT_EQ(exitStatus(pictures), 0) << pictures.output;
  expectLines(pictures, {"Set_Cvt_Par_ByGUI=0\n"});
  expectPicture(calculator, 400, 200);
  expectPicture(dialog, 200, 100);
  EXPECT_EQ(qageocvt::test::readFile(grid), original) << "cancelled: nothing written";

  const CommandRun ok = dialogs(dir, "height " + quoted(grid) + points);
  EXPECT_EQ(exitStatus(ok), 0) << ok.output;
  expectLines(ok, {"Set_Cvt_Par_ByGUI=1\n", "File=" + grid + "\n"});
  EXPECT_NE(qageocvt::test::readFile(grid), original) << "the computed grid is written";
}

TEST(GeocvtDialogs, RefusesAFileThatIsNoCoordinateSystem) {
  TempDir dir;
  qageocvt::test::writeFile(dir.file("x.gcd"), "not an ini file\n");
  const CommandRun run = dialogs(dir, quoted(dir.file("x.gcd")));
  EXPECT_EQ(exitStatus(run), 2) << run.output;
  EXPECT_NE(run.output.find("is not a coordinate-system file"), std::string::npos) << run.output;
}

}  // namespace
