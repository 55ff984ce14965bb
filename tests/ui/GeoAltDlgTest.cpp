// The height-grid dialog through CQaAltCvt::Set_Cvt_Par_ByGUI, driven through its
// widgets with the scripted seam: which grid the host ends with, which files are
// written, the values text, the picture, and the Error boxes of failed writes.
#include "ui/GeoAltDlg.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <qageocvt/QaAltCvt.h>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "ui/SolveAltDlg.h"

using namespace qageocvt::test;
using qageocvt::ui::CGeoAltDlg;
using qageocvt::ui::CSolveAltDlg;

namespace {

// These numbers are the ids under which click() finds the dialogs' OK and Cancel buttons; the
// calculator uses the same id for OK.
constexpr int kOk = 1;
constexpr int kCancel = 2;

// A snapshot of a grid with its own copy of the values, so it can still be compared after the grid
// has been reloaded or has gone out of scope.
struct Geometry {
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  std::vector<float> values;
};

// The values are copied at once, because the grid hands out only a pointer. A null pointer leaves
// the vector empty. The cast comes before the multiplication so that the product is not formed in
// int.
Geometry geometryOf(CQaAltCvt& grid) {
  Geometry g;
  float* values = nullptr;
  grid.Get_Cvt_Par(&g.lon0, &g.lat0, &g.dLon, &g.dLat, &g.nLon, &g.nLat, &values);
  if (values) g.values.assign(values, values + static_cast<std::size_t>(g.nLon) * g.nLat);
  return g;
}

// A failed load is recorded but does not stop the test, as ASSERT_EQ cannot be used in a function
// that returns a value. The caller then compares whatever the grid holds.
Geometry geometryOfFile(const std::string& path) {
  CQaAltCvt grid;
  EXPECT_EQ(grid.Load4File(path.c_str()), 1) << path;
  return geometryOf(grid);
}

// A grid of n x m nodes whose values count up from `first`.
CQaAltCvt makeGrid(double lon0, double lat0, int n, int m, float first) {
  // Node k holds first + k, so a 4 x 3 grid from 1 holds 1 to 12 and node 5 holds 6. The spacing
  // is fixed at 0.5 in longitude and 0.25 in latitude.
  std::vector<float> values(static_cast<std::size_t>(n) * m);
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = first + static_cast<float>(k);
  CQaAltCvt grid;
  grid.Set_Cvt_Par(lon0, lat0, 0.5, 0.25, n, m, values.data());
  return grid;
}

// The grid is taken by value so that the result of makeGrid can be passed directly. A failed
// ASSERT_EQ leaves only this helper; the calling test runs on.
void saveGrid(CQaAltCvt grid, const std::string& path) {
  ASSERT_EQ(grid.Save2File(path.c_str()), 1) << path;
}

// The tests queue file answers and dialog scripts in the seam first, then open the dialog, which
// uses them in order. A script may queue more for a chooser or dialog that it opens itself.
class GeoAltDlgTest : public ::testing::Test {
 protected:
  // Problems that the seam collected while the dialogs ran become failures here, so a test need
  // not ask for them itself.
  void TearDown() override {
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << problem;
  }

  // The calculator's script: loads the example height points, computes with the
  // spacing the file gives, and closes with OK.
  void calculateExamplePoints() {
    // Nothing runs yet: this only queues the file answer and the script. Call it right before the
    // click on kIdCalcByGcps, after earlier answers have been used, or another chooser would take
    // the points file.
    seam.answerFile(std::string(QAGEOCVT_EXAMPLES "/height-points-wgs84.txt"));
    seam.onModal([](QDialog& c) {
      click(c, CSolveAltDlg::kIdLoad);
      click(c, CSolveAltDlg::kIdCalculator);
      click(c, kOk);
    });
  }

  // English is fixed for all tests so that titles and editable boxes do not depend on the machine.
  // Tests about language put a second ScopedEnv over this one for a while.
  ScopedEnv language{"LANGUAGE", "en_US"};
  ScriptedSeam seam;
  TempDir dir;
};

// The dialog opens with the grid the host has in memory, but OK reads the named file again. Host
// and file are made to differ, 4 x 3 against 5 x 2, so that the source of each number can be told.
TEST_F(GeoAltDlgTest, OkUntouchedReloadsTheHostsOwnFile) {
  const std::string a = dir.file("a.grd");
  saveGrid(makeGrid(110, 30, 4, 3, 1), a);
  CQaAltCvt host;
  ASSERT_EQ(host.Load4File(a.c_str()), 1);
  saveGrid(makeGrid(111, 31, 5, 2, 100), a);  // the file changes behind the host's back
  seam.onModal([&](QDialog& d) {
    // Still the old size: opening the dialog has not read the changed file.
    EXPECT_EQ(fieldText(d, CGeoAltDlg::kIdNLon), "4");
    EXPECT_EQ(fieldText(d, CGeoAltDlg::kIdNLat), "3");
    EXPECT_EQ(fieldText(d, CGeoAltDlg::kIdFile).toStdString(), a);
    click(d, kOk);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 1);
  const Geometry g = geometryOf(host);
  EXPECT_EQ(g.nLon, 5) << "the grid now in " << a;
  EXPECT_EQ(g.nLat, 2);
  EXPECT_EQ(g.lon0, 111);
  EXPECT_EQ(std::string(host.GetFilePN()), a);
}

// With no file name there is nothing to reload, so OK must leave the grid alone. Node 5 holds 1 +
// 5 = 6, which shows that the values survived along with the size.
TEST_F(GeoAltDlgTest, OkWithoutAFileKeepsTheHostsGridAndStillAnswersOne) {
  CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
  seam.onModal([](QDialog& d) { click(d, kOk); });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 1);
  const Geometry g = geometryOf(host);
  EXPECT_EQ(g.nLon, 4);
  EXPECT_EQ(g.nLat, 3);
  EXPECT_EQ(g.values.at(5), 6.0f);
}

// A calculation fills only the dialog's working grid. Both file and host must stay as they were
// until OK, which is why the file is compared byte for byte.
TEST_F(GeoAltDlgTest, CancelAfterACalculationWritesNothing) {
  const std::string a = dir.file("a.grd");
  saveGrid(makeGrid(110, 30, 4, 3, 1), a);
  const std::string before = readFile(a);
  CQaAltCvt host;
  ASSERT_EQ(host.Load4File(a.c_str()), 1);
  seam.onModal([&](QDialog& d) {
    calculateExamplePoints();
    click(d, CGeoAltDlg::kIdCalcByGcps);
    EXPECT_NE(fieldText(d, CGeoAltDlg::kIdNLon), "4") << "the computed grid is shown";
    click(d, kCancel);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(readFile(a), before);
  EXPECT_EQ(geometryOf(host).nLon, 4);
}

// Load fills the working grid without changing the target file. OK then writes that grid into the
// file still named in the box, replacing its content, and the host ends with the same grid.
TEST_F(GeoAltDlgTest, LoadingAnotherFileWritesItsGridIntoTheNamedFile) {
  const std::string a = dir.file("a.grd");
  const std::string b = dir.file("b.grd");
  saveGrid(makeGrid(110, 30, 4, 3, 1), a);
  saveGrid(makeGrid(115, 35, 6, 5, 50), b);
  CQaAltCvt host;
  ASSERT_EQ(host.Load4File(a.c_str()), 1);
  seam.answerFile(b);
  seam.onModal([&](QDialog& d) {
    click(d, CGeoAltDlg::kIdLoad);
    EXPECT_EQ(fieldText(d, CGeoAltDlg::kIdNLon), "6");
    EXPECT_EQ(fieldText(d, CGeoAltDlg::kIdFile).toStdString(), a) << "the file box stays";
    click(d, kOk);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 1);
  // Read back through a fresh grid object, so this checks what is on disk and not what the host
  // holds in memory.
  const Geometry inA = geometryOfFile(a);
  EXPECT_EQ(inA.nLon, 6);
  EXPECT_EQ(inA.lon0, 115);
  EXPECT_EQ(inA.values, geometryOfFile(b).values);
  EXPECT_EQ(geometryOf(host).values, inA.values);
  EXPECT_EQ(std::string(host.GetFilePN()), a);
}

// The calculated grid has no file to go to, so OK drops it. The host keeps its 4 columns, the
// answer is still 1 and no message appears.
TEST_F(GeoAltDlgTest, ACalculationWithoutAFileIsNotWritten) {
  CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
  seam.onModal([&](QDialog& d) {
    calculateExamplePoints();
    click(d, CGeoAltDlg::kIdCalcByGcps);
    click(d, kOk);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(geometryOf(host).nLon, 4);
  EXPECT_TRUE(seam.messages.empty());
}

// Naming a file first gives the calculation a target. The order matters: the chooser's answer is
// used by the browse click before the calculator's answer is queued.
TEST_F(GeoAltDlgTest, AFileNamedWithTheChooserReceivesTheCalculatedGrid) {
  const std::string c = dir.file("computed.grd");
  CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
  seam.answerFile(c);
  seam.onModal([&](QDialog& d) {
    click(d, CGeoAltDlg::kIdBrowse);  // no such file yet: only the path changes
    EXPECT_EQ(fieldText(d, CGeoAltDlg::kIdFile).toStdString(), c);
    EXPECT_EQ(fieldText(d, CGeoAltDlg::kIdNLon), "4");
    calculateExamplePoints();
    click(d, CGeoAltDlg::kIdCalcByGcps);
    click(d, kOk);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 1);
  const Geometry g = geometryOf(host);
  EXPECT_GT(g.nLon, 1);
  // A different column count proves that the host did not simply keep its first grid.
  EXPECT_NE(g.nLon, 4);
  EXPECT_EQ(g.values, geometryOfFile(c).values);
  EXPECT_EQ(std::string(host.GetFilePN()), c);
}

#ifdef QAGEOCVT_GEOCVT_TOOL
// The calculated grid reaches the host unchanged: the same grid that the
// command-line tool builds from the same points, coordinate system and spacing
// with the calculator's fill (--fill-mean).
TEST_F(GeoAltDlgTest, EndToEndTheHostGetsTheGridThatTheToolBuilds) {
  const std::string host_file = dir.file("host.grd");
  const std::string tool_file = dir.file("tool.grd");
  saveGrid(makeGrid(110, 30, 4, 3, 1), host_file);
  CQaAltCvt host;
  ASSERT_EQ(host.Load4File(host_file.c_str()), 1);
  seam.onModal([&](QDialog& d) {
    // Queued inside the outer script, so both are there when kIdCalcByGcps opens the calculator
    // below.
    seam.answerFile(std::string(QAGEOCVT_EXAMPLES "/height-points-wgs84.txt"));
    seam.onModal([](QDialog& c) {
      click(c, CSolveAltDlg::kIdLoad);
      // hand: the points span 3.5 degrees each way; 3.5/30 cut to 0.00001 steps
      EXPECT_EQ(fieldText(c, CSolveAltDlg::kIdDisX), "0.11666");
      click(c, CSolveAltDlg::kIdCalculator);
      click(c, kOk);
    });
    click(d, CGeoAltDlg::kIdCalcByGcps);
    click(d, kOk);
  });
  ASSERT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 1);
  // The spacing must be the text the calculator showed above, and the points file must be the
  // same; change them together. The trailing 2>&1 brings the tool's error text into output, where
  // the assertion prints it.
  const auto [status, output] =
      runCommand("'" QAGEOCVT_GEOCVT_TOOL "' grid build --crs '" QAGEOCVT_EXAMPLES
                 "/wgs84-geodetic.gcd' -i '" QAGEOCVT_EXAMPLES
                 "/height-points-wgs84.txt' --spacing 0.11666 --fill-mean -o '" +
                 tool_file + "' 2>&1");
  ASSERT_EQ(status, 0) << output;
  const Geometry fromTool = geometryOfFile(tool_file);
  const Geometry inHost = geometryOf(host);
  EXPECT_EQ(inHost.nLon, fromTool.nLon);
  EXPECT_EQ(inHost.nLat, fromTool.nLat);
  EXPECT_DOUBLE_EQ(inHost.lon0, fromTool.lon0);
  EXPECT_DOUBLE_EQ(inHost.lat0, fromTool.lat0);
  EXPECT_DOUBLE_EQ(inHost.dLon, fromTool.dLon);
  EXPECT_DOUBLE_EQ(inHost.dLat, fromTool.dLat);
  // The values are compared exactly, unlike the origin and spacing, which may differ by a few
  // units in the last place.
  EXPECT_EQ(inHost.values, fromTool.values);
}
#endif

// 30 x 30 gives 900 nodes, more than the box shows. Since node k holds k, a last value of 624
// proves that the first 625 are shown in order and not a selection from the whole grid.
TEST_F(GeoAltDlgTest, ShowsAtMost625ValuesAndRoundsACalculatedGrid) {
  CQaAltCvt host = makeGrid(110, 30, 30, 30, 0);
  seam.onModal([&](QDialog& d) {
    const QString text = control<QPlainTextEdit>(d, CGeoAltDlg::kIdValues)->toPlainText();
    const QStringList values = text.split(' ', Qt::SkipEmptyParts);
    EXPECT_EQ(values.size(), 625) << "30 x 30 nodes";
    EXPECT_EQ(values.front(), "0.000000");
    EXPECT_EQ(values.back(), "624.000000");
    EXPECT_TRUE(text.endsWith(' ')) << "every value is followed by a space";
    calculateExamplePoints();
    click(d, CGeoAltDlg::kIdCalcByGcps);
    // The origin is shown with at most 5 decimals, the spacings with at most 6.
    for (int id :
         {CGeoAltDlg::kIdLon0, CGeoAltDlg::kIdLat0, CGeoAltDlg::kIdDLon, CGeoAltDlg::kIdDLat}) {
      const QString shown = fieldText(d, id);
      // Characters behind the point: "0.11666" has size 7 and its point at index 1, so 7 - 1 - 1 =
      // 5. A text without a point has no decimals.
      const int decimals = shown.contains('.') ? shown.size() - shown.indexOf('.') - 1 : 0;
      // The choice of limit relies on the order of the ids: those of the two origin boxes must not
      // be above kIdLat0, those of the spacings must be.
      EXPECT_LE(decimals, id <= CGeoAltDlg::kIdLat0 ? 5 : 6) << id << ": " << shown.toStdString();
    }
    click(d, kCancel);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 0);
}

TEST_F(GeoAltDlgTest, ThePictureFollowsTheGrid) {
  CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
  seam.onModal([&](QDialog& d) {
    auto* picture = control<QLabel>(d, CGeoAltDlg::kIdPicture);
    // Kept as an image of its own, so it can be compared after the label has received another
    // picture.
    const QImage first = picture->pixmap().toImage();
    ASSERT_FALSE(first.isNull());
    // Values rise with the node index: dark purple (more blue than red) in the
    // south-west corner, yellow (more red than blue) in the north-east one (north up).
    const QRgb southWest = first.pixel(first.width() / 8, first.height() * 7 / 8);
    // An eighth in from the edge is the middle of a quarter of the width, the share of one of 4
    // columns, so the sample stays clear of the neighbouring node.
    const QRgb northEast = first.pixel(first.width() * 7 / 8, first.height() / 8);
    EXPECT_GT(qBlue(southWest), qRed(southWest));
    EXPECT_GT(qRed(northEast), qBlue(northEast));
    calculateExamplePoints();
    click(d, CGeoAltDlg::kIdCalcByGcps);
    EXPECT_NE(picture->pixmap().toImage(), first) << "the computed grid is drawn";
    click(d, kCancel);
  });
  host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr);
}

// 9999 must be left out of the colour range as well as the drawing. If it counted as the largest
// value, 7 would lie at the low end between 5 and 9999 and be drawn dark, and the check for yellow
// would fail.
TEST_F(GeoAltDlgTest, NodesWithoutValueAreLeftBlankInThePicture) {
  std::vector<float> values(4 * 3, 5.0f);
  // Nodes run from west to east starting in the south: with 4 columns index 0 is the south-west
  // corner and index 3 the south-east one.
  values[3] = 7;     // the south-east node
  values[0] = 9999;  // the south-west node has no value
  CQaAltCvt host;
  host.Set_Cvt_Par(110, 30, 0.5, 0.5, 4, 3, values.data());
  seam.onModal([&](QDialog& d) {
    const QImage image = control<QLabel>(d, CGeoAltDlg::kIdPicture)->pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    const QRgb southWest = image.pixel(image.width() / 8, image.height() * 7 / 8);
    const QRgb southEast = image.pixel(image.width() * 7 / 8, image.height() * 7 / 8);
    EXPECT_EQ(qAlpha(southWest), 0) << "the widget's background shows through";
    EXPECT_EQ(qAlpha(southEast), 255);
    EXPECT_GT(qRed(southEast), qBlue(southEast)) << "7, the largest value, is yellow";
    click(d, kCancel);
  });
  host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr);
}

// The folder does not exist, so the write on OK must fail. Naming the file raises no message yet;
// the only one comes from OK. The script then has to close the dialog with Cancel, and the host
// keeps its grid.
TEST_F(GeoAltDlgTest, AFailedWriteOnOkSaysSoAndKeepsTheDialogOpen) {
  const std::string unwritable = dir.file("no-such-folder/g.grd");
  CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
  seam.answerFile(unwritable);
  seam.onModal([&](QDialog& d) {
    click(d, CGeoAltDlg::kIdBrowse);
    calculateExamplePoints();
    click(d, CGeoAltDlg::kIdCalcByGcps);
    click(d, kOk);
    EXPECT_TRUE(d.isVisible()) << "OK whose write failed must not close";
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].caption, "Error");
    EXPECT_NE(seam.messages[0].text.find(unwritable), std::string::npos) << seam.messages[0].text;
    click(d, kCancel);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(geometryOf(host).nLon, 4);
}

// Unlike a failed write, an empty working grid does not hold the dialog open. OK skips the write,
// so the named file keeps its bytes and the host its 4 x 3 grid.
TEST_F(GeoAltDlgTest, OkAfterLoadingADamagedFileClosesAndTheHostKeepsItsFile) {
  const std::string a = dir.file("a.grd");
  const std::string damaged = dir.file("short.grd");
  saveGrid(makeGrid(110, 30, 4, 3, 1), a);
  const std::string before = readFile(a);
  writeFile(damaged, before.substr(0, 10));  // shorter than the header
  CQaAltCvt host;
  ASSERT_EQ(host.Load4File(a.c_str()), 1);
  seam.answerFile(damaged);
  seam.onModal([&](QDialog& d) {
    click(d, CGeoAltDlg::kIdLoad);
    EXPECT_EQ(fieldText(d, CGeoAltDlg::kIdNLon), "0") << "the damaged file's empty grid";
    click(d, kOk);
    EXPECT_FALSE(d.isVisible()) << "there is no grid to write, and nothing failed";
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 1);
  // The text after << is evaluated only when the check fails, so at(0) is not reached while the
  // list is empty.
  EXPECT_TRUE(seam.messages.empty()) << seam.messages.at(0).text;
  EXPECT_EQ(readFile(a), before);
  EXPECT_EQ(geometryOf(host).values, geometryOfFile(a).values);
  EXPECT_EQ(geometryOf(host).nLon, 4);
}

// "abc" is no number at all, while "2.5" is one but does not fit a node count. Messages are
// counted after Cancel, so a second prompt from either OK or Cancel would show.
TEST_F(GeoAltDlgTest, OkWithANonNumberPromptsOnceAndStaysOpen) {
  CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
  const struct {
    int box;
    const char* text;
  } cases[] = {{CGeoAltDlg::kIdLon0, "abc"}, {CGeoAltDlg::kIdNLat, "2.5"}};
  for (const auto& c : cases) {
    // Cleared for each case, otherwise the second one would count the first one's message too.
    seam.messages.clear();
    seam.onModal([&](QDialog& d) {
      type(d, c.box, c.text);
      click(d, kOk);
      EXPECT_TRUE(d.isVisible()) << c.box;
      click(d, kCancel);
    });
    EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(seam.messages.size(), 1u) << "box " << c.box << " holding " << c.text;
  }
}

// Control points near 1 degree east, 0.5 degree north: a grid in degrees there
// also looks like one in radians, and must not be converted a second time.
TEST_F(GeoAltDlgTest, ACalculatedGridNearTheOriginIsHandedOverInDegrees) {
  const std::string points = dir.file("points.txt");
  writeFile(points, "P1 1.0 0.5 10 5\nP2 1.2 0.5 12 6\nP3 1.1 0.7 11 4\nP4 1.0 0.7 13 7\n");
  const std::string named = dir.file("named.grd");
  const std::string direct = dir.file("direct.grd");
  CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
  seam.answerFile(named);
  seam.onModal([&](QDialog& d) {
    click(d, CGeoAltDlg::kIdBrowse);
    // Queued only after the browse click has used the answer for the named file.
    seam.answerFile(points);
    seam.onModal([&](QDialog& c) {
      click(c, CSolveAltDlg::kIdLoad);
      click(c, CSolveAltDlg::kIdCalculator);
      // The calculator's own grid, as its CQaAltCvt writes it.
      saveGrid(static_cast<CSolveAltDlg&>(c).result(), direct);
      // The reference is saved before OK, while the calculator still exists. The cast holds
      // because the dialog opened by kIdCalcByGcps is the calculator.
      click(c, kOk);
    });
    click(d, CGeoAltDlg::kIdCalcByGcps);
    // Hand: the grid starts west and south of the westmost and southmost points
    // (1.0, 0.5) by a few nodes of 0.0067 degrees (0.2 / 30, cut).
    const double lon0 = fieldText(d, CGeoAltDlg::kIdLon0).toDouble();
    const double lat0 = fieldText(d, CGeoAltDlg::kIdLat0).toDouble();
    const double dLon = fieldText(d, CGeoAltDlg::kIdDLon).toDouble();
    // The lower bound leaves 0.05 degrees west of the westmost point, about 7 nodes of 0.0067.
    // Values converted once more would be far outside it.
    EXPECT_GT(lon0, 0.95);
    EXPECT_LT(lon0, 1.0);
    EXPECT_GT(lat0, 0.45);
    EXPECT_LT(lat0, 0.5);
    EXPECT_GT(dLon, 0.006);
    EXPECT_LT(dLon, 0.007);
    click(d, kOk);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(readFile(named), readFile(direct)) << "the named file holds the calculator's grid";
}

// The texts carry both languages in one message, so they must not change with the setting. Each
// round adds two: the refused save, then the failed OK. Indexes 0 and 1 are thus from the English
// round, 2 and 3 from the Chinese one.
TEST_F(GeoAltDlgTest, WriteFailuresAreReportedInBothLanguages) {
  const std::string unwritable = dir.file("no-such-folder/g.grd");
  std::vector<std::string> texts;
  for (const char* language : {"en_US", "zh_CN"}) {
    ScopedEnv env{"LANGUAGE", language};
    seam.messages.clear();
    CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
    seam.answerFile(unwritable);  // Save To File.. with the working grid still empty
    seam.answerFile(unwritable);  // "..."
    seam.onModal([&](QDialog& d) {
      click(d, CGeoAltDlg::kIdSave);
      click(d, CGeoAltDlg::kIdBrowse);
      // OK needs a grid to write before it can fail; with the working grid still empty it would
      // close without a message.
      calculateExamplePoints();
      click(d, CGeoAltDlg::kIdCalcByGcps);
      click(d, kOk);
      click(d, kCancel);
    });
    host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr);
    // This also guards the indexes used after the loop, which need exactly two texts from each
    // round.
    ASSERT_EQ(seam.messages.size(), 2u) << language;
    for (const auto& message : seam.messages) texts.push_back(message.text);
  }
  EXPECT_EQ(texts[0], texts[2]) << "Save To File.. says the same in either language";
  EXPECT_EQ(texts[1], texts[3]) << "OK says the same in either language";
  EXPECT_EQ(texts[0], "Cannot write the grid to " + unwritable +
                          ": there is no grid, or the file cannot be written.\n\n无法把格网写入 " +
                          unwritable + "：没有格网，或文件无法写入。");
  EXPECT_EQ(texts[1], "Cannot write the grid to " + unwritable +
                          "; the dialog stays open so that another file can be named.\n\n"
                          "无法把格网写入 " +
                          unwritable + "；对话框保持打开，可另选文件。");
}

// The working grid starts empty although the host has a grid, so the first save has nothing to
// write. It still asks for a file before it says so, which is why three answers are queued and
// three requests are counted.
TEST_F(GeoAltDlgTest, SaveToFileWritesTheWorkingGridOrSaysWhyNot) {
  const std::string b = dir.file("b.grd");
  const std::string copy = dir.file("copy.grd");
  saveGrid(makeGrid(115, 35, 6, 5, 50), b);
  CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
  seam.answerFile(copy);  // the working grid is still empty
  seam.answerFile(b);
  seam.answerFile(copy);
  seam.onModal([&](QDialog& d) {
    click(d, CGeoAltDlg::kIdSave);
    ASSERT_EQ(seam.messages.size(), 1u) << "nothing to save";
    EXPECT_EQ(seam.messages[0].caption, "Error");
    click(d, CGeoAltDlg::kIdLoad);
    click(d, CGeoAltDlg::kIdSave);
    // The count stays at 1: the second save went through without another message.
    EXPECT_EQ(seam.messages.size(), 1u);
    click(d, kCancel);
  });
  EXPECT_EQ(host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(geometryOfFile(copy).values, geometryOfFile(b).values);
  ASSERT_EQ(seam.fileRequests.size(), 3u);
  EXPECT_EQ(seam.fileRequests[0].filter, "GeoID File(*.grd,*.bin)|*.grd;*.bin|All File(*.*)|*.*||");
  EXPECT_EQ(seam.fileRequests[0].defaultExtension, "bin");
  EXPECT_TRUE(seam.fileRequests[0].proposedName.empty());
}

// The loop over the boxes needs consecutive ids from kIdLon0 to kIdNLat. The file box lies outside
// that range and is read-only in both languages, so a path can change only through the chooser.
TEST_F(GeoAltDlgTest, ParameterBoxesAreReadOnlyInChineseOnly) {
  const struct {
    const char* language;
    bool readOnly;
    const char* title;
  } rows[] = {{"en_US", false, "GeoAlt Setting"}, {"zh_CN", true, "高程修正设置"}};
  for (const auto& row : rows) {
    ScopedEnv env{"LANGUAGE", row.language};
    CQaAltCvt host = makeGrid(110, 30, 4, 3, 1);
    seam.onModal([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), row.title) << row.language;
      for (int id = CGeoAltDlg::kIdLon0; id <= CGeoAltDlg::kIdNLat; ++id)
        EXPECT_EQ(control<QLineEdit>(d, id)->isReadOnly(), row.readOnly)
            << row.language << " box " << id;
      EXPECT_TRUE(control<QLineEdit>(d, CGeoAltDlg::kIdFile)->isReadOnly()) << row.language;
      click(d, kCancel);
    });
    host.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr);
  }
}

}  // namespace
