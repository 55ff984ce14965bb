// geocvt-dialogs, the host program of the coordinate-system dialog, run as a
// person would with --screenshot (offscreen platform): it shows the dialog of the
// loaded file, saves its picture, cancels, and prints the unchanged parameter set.
#include <gtest/gtest.h>

#include <string>

#include <qageocvt/QaAltCvt.h>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using qageocvt::test::runCommand;

TEST(GeocvtDialogs, ShowsTheDialogOfTheFileAndPrintsTheParameters) {
  qageocvt::test::TempDir dir;
  const std::string png = dir.file("dialog.png");
  const auto [status, output] = runCommand(
      "env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=" + dir.path() +
      " '" QAGEOCVT_DIALOGS_TOOL "' '" QAGEOCVT_EXAMPLES "/beijing54-gk20.gcd' --screenshot '" +
      png + "' 2>/dev/null");
  EXPECT_EQ(status, 0) << output;
  for (const char* line : {"Set_Cvt_Par_ByGUI=0\n", "Ellipsoid=1\n", "Projectid=2\n",
                           "ProjectCenMeri=117 (deg)\n", "ProjectFalseEas=500000\n"})
    EXPECT_NE(output.find(line), std::string::npos) << line << " in\n" << output;
  const std::string picture = qageocvt::test::readFile(png);
  ASSERT_GT(picture.size(), 8u);
  EXPECT_EQ(picture.substr(1, 3), "PNG");
}

TEST(GeocvtDialogs, Par7ShowsTheDialogOfTheFileAndPrintsTheParameters) {
  qageocvt::test::TempDir dir;
  const std::string png = dir.file("par7.png");
  const auto [status, output] =
      runCommand("env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=" + dir.path() +
                 " '" QAGEOCVT_DIALOGS_TOOL "' par7 '" QAGEOCVT_EXAMPLES
                 "/beijing54-to-wgs84.par7.gcd' --screenshot '" +
                 png + "' 2>/dev/null");
  EXPECT_EQ(status, 0) << output;
  // The values of the example file, printed with 15 significant digits.
  for (const char* line : {"Set_Cvt_Par_ByGUI=0\n", "Dx=-15.7962077511475\n",
                           "Rz=-9.70022694273993e-06\n", "Scale=-2.79958083526655e-06\n"})
    EXPECT_NE(output.find(line), std::string::npos) << line << " in\n" << output;
  const std::string picture = qageocvt::test::readFile(png);
  ASSERT_GT(picture.size(), 8u);
  EXPECT_EQ(picture.substr(1, 3), "PNG");
}

TEST(GeocvtDialogs, RefusesAFileThatIsNoCoordinateSystem) {
  qageocvt::test::TempDir dir;
  qageocvt::test::writeFile(dir.file("x.gcd"), "not an ini file\n");
  const auto [status, output] = runCommand(
      "env QT_QPA_PLATFORM=offscreen '" QAGEOCVT_DIALOGS_TOOL "' '" + dir.file("x.gcd") + "' 2>&1");
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("is not a coordinate-system file"), std::string::npos) << output;
}

}  // namespace
