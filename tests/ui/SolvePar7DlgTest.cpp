// The seven-parameter control-point calculator driven through its widgets: point
// files, the column commands, the information lines and "Calculator", and the
// round trip from the setting dialog that must end in the parameters the geocvt
// tool solves from the same points.
#include "ui/SolvePar7Dlg.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <qageocvt/QaPar7Cvt.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "support/CapturedDiagnostics.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "ui/EditListCtrl.h"
#include "ui/MessageBoxes.h"
#include "ui/Par7Dlg.h"

using namespace qageocvt::test;
using S = qageocvt::ui::CSolvePar7Dlg;
using P = qageocvt::ui::CPar7Dlg;

namespace {

constexpr int kOk = 1;
constexpr const char* kExamples = QAGEOCVT_EXAMPLES;
constexpr const char* kTooFewPoints =
    "Points less 3 ,Please append more points.\n点数少于3个点，无法解算，请继续加入点。";
constexpr const char* kInvalidPoints =
    "[2]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";
// The exponents have three digits, where printf on Linux writes two (e+00), so this text cannot be
// rebuilt with a plain %e there.
constexpr const char* kIdentityLine =
    "Dx:0.000000 Dy:0.000000 Dz:0.000000 \n"
    "Rx:0.000000000e+000 Ry:0.000000000e+000 Rz:0.000000000e+000 Scale:0.000000000e+000";

QTreeWidget* listOf(const QDialog& d) {
  return control<QTreeWidget>(d, S::kIdList);
}

// For a missing row the marker text makes the comparison fail with a readable message instead of
// using a null item.
QString cell(const QDialog& d, int row, int column) {
  const QTreeWidgetItem* item = listOf(d)->topLevelItem(row);
  return item ? item->text(column) : QString("<no row %1>").arg(row);
}

QString line(const QDialog& d, int id) {
  return control<QLabel>(d, id)->text();
}

// Puts a row in the list without going through a file. The list takes ownership of the item, and
// columns beyond the given cells stay empty.
void addRow(const QDialog& d, const QStringList& cells) {
  listOf(d)->addTopLevelItem(new QTreeWidgetItem(cells));
}

using Seven = std::array<double, 7>;

// Index 0 is Dx, as the round trip below relies on. The array starts as zeros, so it compares
// equal to Seven{} when all seven parameters are zero.
Seven parametersOf(const CQaPar7Cvt& p) {
  Seven v{};
  p.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  return v;
}

// Works from inside a running script. The click at the end opens the system dialog, nested in the
// calculator; that dialog takes the script queued here, whose Load click takes the file answer.
// Both queues are served in order, so earlier answers must be used up before this is called, or
// the system dialog would load the wrong file.
void setSystem(ScriptedSeam& seam, QDialog& d, int button, const std::string& gcd) {
  seam.answerFile(gcd);
  seam.onModal([](QDialog& system) {
    click(system, 13001);  // Load From File..
    click(system, kOk);
  });
  click(d, button);
}

// Gives each test its own folder, settings location, language and seam. The order of the members
// matters: dir has to exist before config, which takes a path inside it, and members are
// constructed in the order they are declared.
class SolvePar7DlgTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A script or file answer that is left over, or a dialog that had none, fails the test here
    // even if all its own checks passed.
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << problem;
  }

  // Runs a fresh calculator with a script; its parameters when it ended with OK.
  std::optional<Seven> run(ScriptedSeam::Script script) {
    S dialog;
    seam.onModal(std::move(script));
    // A dialog that ended without OK yields nullopt, which keeps "cancelled" apart from "accepted
    // with all parameters zero".
    if (dialog.DoModal() != S::kIdOk) return std::nullopt;
    return parametersOf(dialog.parameters());
  }

  TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config").c_str()};
  ScopedEnv language{"LANGUAGE", "en_US"};
  ScriptedSeam seam;
};

TEST_F(SolvePar7DlgTest, OpensEmptyWithItsColumnsFlagsAndInformationLines) {
  run([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Calculator Param7 From GCP");
    QTreeWidget* list = listOf(d);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    // Headings and pixel widths of the point list (the list's layout table).
    const std::pair<const char*, int> columns[] = {
        {"ID", 64},    {"srcX", 120}, {"srcY", 120}, {"srcZ", 80}, {"desX", 120},
        {"desY", 120}, {"desZ", 80},  {"resX", 64},  {"resY", 64}, {"resZ", 64}};
    ASSERT_EQ(list->columnCount(), 10);
    for (int c = 0; c < 10; ++c) {
      EXPECT_EQ(list->headerItem()->text(c), columns[c].first) << "column " << c;
      EXPECT_EQ(list->columnWidth(c), columns[c].second) << "column " << c;
    }
    // Several whole rows can be selected at once.
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_FALSE(checked(d, S::kIdDetect));
    // Plan only starts ticked and Detect starts clear. Later tests click these boxes blindly and
    // depend on this starting state.
    EXPECT_TRUE(checked(d, S::kIdPlanOnly));
    EXPECT_EQ(line(d, S::kIdParameterLine), kIdentityLine);
    // The two information lines are spaced differently: the source line has a blank after "Sys:",
    // "Prj:" and "Meridian:", the destination line has not.
    EXPECT_EQ(line(d, S::kIdSourceLine),
              "Sys: WGS84  Prj: Geodetic(Lon/Lat)  Meridian: 0.000000 EastF: 0.000000 NorthF: "
              "0.000000");
    EXPECT_EQ(line(d, S::kIdDestinationLine),
              "Sys:WGS84  Prj:Geodetic(Lon/Lat)  Meridian:0.000000 EastF:0.000000 NorthF: "
              "0.000000");
    // The lookup goes by object name, and "2" is the name that a Cancel button would have here.
    EXPECT_EQ(d.findChild<QWidget*>("2"), nullptr) << "no Cancel button";
    click(d, kOk);
  });
}

TEST_F(SolvePar7DlgTest, LoadsPlainAndCountedFilesAndKeepsTheListOnOthers) {
  const std::string plain = dir.file("plain.txt");
  // The last line without a line end still loads.
  writeFile(plain,
            "P1 500000 3300000 10 500100 3300050 12\n"
            "P2 501000 3301000 11 501100 3301050 13\n"
            "P3 502000 3300000 12 502100 3300050 14");
  const std::string counted = dir.file("counted.ctl");
  // The announced 5 is more than the file holds, and an unusable line stands between the points.
  // The load has to pass over that line and still reach Q3.
  writeFile(counted, "5\nQ1 1 2 3 4 5 6\nQ2 1 2 3 4 5 6\nbad line\nQ3 1 2 3 4 5 6\n");
  const std::string neither = dir.file("neither.txt");
  writeFile(neither, "hello world\nR1 1 2 3 4 5 6\n");
  // The order of the answers matters: the file of neither kind comes second, so that there are
  // rows it could wrongly clear.
  seam.answerFile(plain);
  seam.answerFile(neither);
  seam.answerFile(counted);
  run([](QDialog& d) {
    click(d, S::kIdLoad);
    ASSERT_EQ(listOf(d)->topLevelItemCount(), 3);
    // %.10lf for x and y, %.6lf for heights.
    const char* first[] = {"P1",
                           "500000.0000000000",
                           "3300000.0000000000",
                           "10.000000",
                           "500100.0000000000",
                           "3300050.0000000000",
                           "12.000000",
                           "",
                           "",
                           ""};
    for (int c = 0; c < 10; ++c) EXPECT_EQ(cell(d, 0, c), first[c]) << "column " << c;
    EXPECT_EQ(cell(d, 2, 0), "P3");
    click(d, S::kIdLoad);
    EXPECT_EQ(listOf(d)->topLevelItemCount(), 3) << "a first line of neither kind";
    EXPECT_EQ(cell(d, 0, 0), "P1");
    click(d, S::kIdLoad);
    // Three and not six rows: a successful load replaces the list and does not add to it.
    ASSERT_EQ(listOf(d)->topLevelItemCount(), 3) << "count 5, three point lines and a bad one";
    EXPECT_EQ(cell(d, 2, 0), "Q3");
    click(d, kOk);
  });
  ASSERT_EQ(seam.fileRequests.size(), 3u);
  EXPECT_EQ(seam.fileRequests[0].defaultExtension, "ctl");
  EXPECT_EQ(seam.fileRequests[0].filter,
            "GCP File(*.gcp;*.ctl;*.txt)|*.gcp;*.ctl;*.txt|All File(*.*)|*.*||");
  EXPECT_EQ(seam.fileRequests[0].proposedName, "");
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(SolvePar7DlgTest, SavedRowsLoadAgainAndRowsWithoutSourceXAreLeftOut) {
  const std::string path = dir.file("saved.txt");
  seam.answerFile(path);
  seam.answerFile(path);
  run([](QDialog& d) {
    // Row A carries residuals, which must not reach the file. Row B lacks only source x and has to
    // be left out entirely.
    addRow(d, {"A", "1.5", "2.5", "3", "4", "5", "6", "9", "9", "9"});
    addRow(d, {"B", "", "2", "3", "4", "5", "6"});
    addRow(d, {"C", "7", "8", "9", "10", "11", "12"});
    click(d, S::kIdSave);
    click(d, S::kIdLoad);
    ASSERT_EQ(listOf(d)->topLevelItemCount(), 2);
    EXPECT_EQ(cell(d, 0, 0), "A");
    EXPECT_EQ(cell(d, 0, 1), "1.5000000000");
    EXPECT_EQ(cell(d, 0, 7), "") << "residuals are not saved";
    EXPECT_EQ(cell(d, 1, 0), "C");
    click(d, kOk);
  });
  // Cells are saved as the text they hold, so 1.5 stays 1.5 in the file. The ten decimals seen
  // above come from loading it.
  EXPECT_EQ(readFile(path), "A \t1.5 \t2.5 \t3 \t4 \t5 \t6 \t\nC \t7 \t8 \t9 \t10 \t11 \t12 \t\n");
  EXPECT_EQ(seam.fileRequests[0].defaultExtension, "txt");
  EXPECT_EQ(seam.fileRequests[0].mode, qageocvt::ui::FileChooserMode::save);
}

TEST_F(SolvePar7DlgTest, SavingAnEmptyListAsksNothingAndAFailedSaveSaysSo) {
  // One answer for two clicks on Save. If the empty list took it, the second click would find none
  // and the seam would note a problem.
  seam.answerFile(dir.file("no-such-folder/points.txt"));
  run([this](QDialog& d) {
    click(d, S::kIdSave);
    EXPECT_TRUE(seam.fileRequests.empty()) << "an empty list opens no chooser";
    addRow(d, {"A", "1", "2", "3", "4", "5", "6"});
    click(d, S::kIdSave);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].caption, "Error");
    EXPECT_EQ(seam.messages[0].text, qageocvt::ui::kSaveFailedText);
    // A failed save leaves the rows in the list, so the points are not lost.
    EXPECT_EQ(listOf(d)->topLevelItemCount(), 1);
    click(d, kOk);
  });
}

TEST_F(SolvePar7DlgTest, ColumnCommandsConvertAndSwapTheirPairOnly) {
  run([](QDialog& d) {
    addRow(d, {"A", "120.3045", "30.1530", "5", "1", "2", "6"});
    // Only destination x is filled here, which gives the swap an empty partner and the conversion
    // two empty source cells.
    addRow(d, {"B", "", "", "", "3", "", ""});
    click(d, S::kIdSrcSwap);
    EXPECT_EQ(cell(d, 0, 1), "30.1530");
    EXPECT_EQ(cell(d, 0, 2), "120.3045");
    click(d, S::kIdSrcSwap);
    EXPECT_EQ(cell(d, 0, 1), "120.3045") << "swapping twice restores";
    EXPECT_EQ(cell(d, 0, 2), "30.1530");
    // Turns the destination pair of A from 1, 2 into 2, 1. The checks further down build on this:
    // column 4 then holds 2, and column 5 holds the 1 that is converted from radians.
    click(d, S::kIdDesSwap);
    EXPECT_EQ(cell(d, 1, 4), "");
    EXPECT_EQ(cell(d, 1, 5), "3") << "empty cells are swapped as they are";
    // Hand: 120 + 30/60 + 45/3600 = 120.5125; 30 + 15/60 + 30/3600 = 30.258333333.
    click(d, S::kIdSrcDmsToDegree);
    EXPECT_EQ(cell(d, 0, 1), "120.512500000");
    EXPECT_EQ(cell(d, 0, 2), "30.258333333");
    EXPECT_EQ(cell(d, 1, 1), "0.000000000") << "an empty cell becomes 0";
    EXPECT_EQ(cell(d, 0, 4), "2") << "the destination pair is not touched";
    // Hand: 1 rad = 57.295779513 degrees.
    click(d, S::kIdDesRadToDegree);
    EXPECT_EQ(cell(d, 0, 5), "57.295779513");
    click(d, kOk);
  });
}

TEST_F(SolvePar7DlgTest, AnEndedCellEditIsWrittenIntoAnyColumn) {
  run([](QDialog& d) {
    addRow(d, {"A", "1", "2", "3", "4", "5", "6"});
    // listOf returns the Qt base class, but the signal belongs to CEditListCtrl, so the cast is
    // needed to emit it. Emitting it stands for a finished edit.
    auto* list = static_cast<qageocvt::ui::CEditListCtrl*>(listOf(d));
    emit list->endLabelEdit(0, 0, "renamed");
    emit list->endLabelEdit(0, 6, "7.25");
    EXPECT_EQ(cell(d, 0, 0), "renamed");
    EXPECT_EQ(cell(d, 0, 6), "7.25");
    click(d, kOk);
  });
}

// One refused input: a label for failure texts, the rows to enter, and the exact message expected.
struct Refusal {
  const char* what;
  std::vector<QStringList> rows;
  const char* message;
};

TEST_F(SolvePar7DlgTest, CalculatorRefusesTooFewPointsAndChangesNothing) {
  // Each case gets one check further. Two rows fail on the number of rows. Four rows pass that,
  // but C lacks destination x and D has no destination, which leaves two complete. The last three
  // rows are complete but share x 1 and y 2 and differ only in height, so they count as one place.
  const Refusal cases[] = {
      {"two rows",
       {{"A", "1", "2", "3", "1", "2", "3"}, {"B", "4", "5", "6", "4", "5", "6"}},
       kTooFewPoints},
      {"four rows, two complete",
       {{"A", "1", "2", "3", "1", "2", "3"},
        {"B", "4", "5", "6", "4", "5", "6"},
        {"C", "7", "8", "9", "", "8", "9"},
        {"D", "9", "1", "9"}},
       kInvalidPoints},
      {"three complete rows on one place",
       {{"A", "1", "2", "3", "1", "2", "3"},
        {"B", "1", "2", "4", "1", "2", "4"},
        {"C", "1", "2", "5", "1", "2", "5"}},
       kInvalidPoints},
  };
  for (const Refusal& c : cases) {
    // The seam keeps its messages over all cases, so the count of one below needs a fresh start.
    seam.messages.clear();
    const auto result = run([&](QDialog& d) {
      for (const QStringList& row : c.rows) addRow(d, row);
      click(d, S::kIdCalculator);
      ASSERT_EQ(seam.messages.size(), 1u) << c.what;
      EXPECT_EQ(seam.messages[0].text, c.message) << c.what;
      EXPECT_EQ(line(d, S::kIdParameterLine), kIdentityLine) << c.what;
      for (int r = 0; r < static_cast<int>(c.rows.size()); ++r)
        EXPECT_EQ(cell(d, r, 7), "") << c.what << ": row " << r << " got a residual";
      click(d, kOk);
    });
    ASSERT_TRUE(result) << c.what;
    // The parameters are compared exactly, with no tolerance: a refused calculation has to leave
    // the zeros the dialog started with.
    EXPECT_EQ(*result, Seven{}) << c.what;
  }
}

TEST_F(SolvePar7DlgTest, EqualPositionsGiveTheIdentityAndAPointWithoutDestinationItsPosition) {
  // Has to exist before the dialog runs, so that the heading looked for at the end is captured.
  CapturedDiagnostics console;
  const auto result = run([](QDialog& d) {
    // WGS84 degrees on both sides, well spread; desZ of C differs, but plan only
    // takes the source heights.
    addRow(d, {"A", "116.0", "39.0", "50", "116.0", "39.0", "50"});
    addRow(d, {"B", "117.0", "40.0", "60", "117.0", "40.0", "60"});
    addRow(d, {"C", "116.5", "39.8", "70", "116.5", "39.8", "999"});
    // D has a source but no destination. It cannot support the solution, but its residual cells
    // must then show its computed destination.
    addRow(d, {"D", "116.2", "39.4", "80"});
    click(d, S::kIdCalculator);
    for (int r = 0; r < 3; ++r)
      for (int c = 7; c <= 9; ++c)
        EXPECT_LT(std::abs(cell(d, r, c).toDouble()), 1e-6)
            << "row " << r << " column " << c << ": " << cell(d, r, c).toStdString();
    // %.9lf; the computed destination of D in place of the missing values.
    EXPECT_NEAR(cell(d, 3, 7).toDouble(), 116.2, 1e-8);
    EXPECT_NEAR(cell(d, 3, 8).toDouble(), 39.4, 1e-8);
    // Takes the part after the decimal point, so this counts nine decimals whatever the value is.
    EXPECT_EQ(cell(d, 3, 7).section('.', 1).size(), 9);
    EXPECT_EQ(cell(d, 3, 0), "D") << "point cells are never changed";
    click(d, kOk);
  });
  ASSERT_TRUE(result);
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_LT(std::abs((*result)[i]), i < 3 ? 1e-3 : 1e-9) << "parameter " << i;
  EXPECT_NE(console.text().find("======Project Cvt By Par7======"), std::string::npos)
      << console.text();
}

// A row that its system cannot convert takes no part in the solution: its
// residual cells are emptied rather than left from the last calculation, and
// the person is told which row was left out and why.
TEST_F(SolvePar7DlgTest, ARowLeftOutLosesItsResidualsAndIsNamed) {
  const std::string examples = kExamples;
  seam.answerFile(examples + "/beijing54-gk20-wgs84-utm50n.gcp");
  run([&](QDialog& d) {
    // Has to come first: the point file is the answer at the front of the queue, and setSystem
    // adds its own answers behind it.
    click(d, S::kIdLoad);
    setSystem(seam, d, S::kIdSetSource, examples + "/beijing54-gk20.gcd");
    setSystem(seam, d, S::kIdSetDestination, examples + "/wgs84-utm50n.gcd");
    click(d, S::kIdCalculator);
    // The message after << is evaluated only if the assertion fails, so at(0) is not reached on an
    // empty vector.
    ASSERT_TRUE(seam.messages.empty()) << seam.messages.at(0).text;
    const QString firstParameters = line(d, S::kIdParameterLine);
    // Counted from 0, so this is the twelfth row, which the message below calls row 12.
    const int bj12 = 11;
    ASSERT_EQ(cell(d, bj12, 0), "BJ12");
    // Makes sure that the first calculation filled the cell; otherwise finding it empty later
    // would not show that it had been cleared.
    ASSERT_FALSE(cell(d, bj12, 7).isEmpty());
    // 30000000 lies far beyond the reach of a Gauss-Kruger zone.
    listOf(d)->topLevelItem(bj12)->setText(1, "30000000");
    click(d, S::kIdCalculator);
    // BJ12 took part in the first solution, so the parameters have to change once it is left out.
    EXPECT_NE(line(d, S::kIdParameterLine), firstParameters) << "solved without BJ12";
    for (int c = 7; c <= 9; ++c)
      EXPECT_EQ(cell(d, bj12, c), "") << "column " << c << " of the row left out";
    for (int c = 7; c <= 9; ++c) EXPECT_FALSE(cell(d, 0, c).isEmpty()) << "BJ01, column " << c;
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text,
              "Left out of the calculation, as their coordinates cannot be converted in their "
              "coordinate system: BJ12 (row 12).\n\n"
              "以下点的坐标无法在其坐标系中转换，未参加解算：BJ12（第12行）。");
    click(d, kOk);
  });
}

TEST_F(SolvePar7DlgTest, LongPointLinesAreReadWhenOnlyBlanksFollowAndSkippedLinesNamed) {
  const std::string path = dir.file("long.txt");
  // A point text here has 14 characters. P2 with 290 blanks comes to 304, over the limit of 255,
  // but only blanks lie beyond it, so it is read. P3 with 250 blanks and a 7 comes to 265; the 7
  // lies past the limit, so the line is skipped and named.
  writeFile(path, "P1 1 2 3 4 5 6\nP2 1 2 3 4 5 6" + std::string(290, ' ') + "\nP3 1 2 3 4 5 6" +
                      std::string(250, ' ') + "7\nP4 1 2 3 4 5 6\n");
  seam.answerFile(path);
  run([&](QDialog& d) {
    click(d, S::kIdLoad);
    ASSERT_EQ(listOf(d)->topLevelItemCount(), 3);
    EXPECT_EQ(cell(d, 1, 0), "P2") << "blanks after the point";
    EXPECT_EQ(cell(d, 2, 0), "P4");
    click(d, kOk);
  });
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text,
            "Line 3 of the file holds more than 255 characters and was skipped.\n\n"
            "文件第 3 行超过255个字符，未读入。");
}

// The list scrolls sideways rather than push the dialog past the screen, however
// wide its texts (geocentric coordinates with ten decimals here).
TEST_F(SolvePar7DlgTest, WideCoordinatesScrollInsideTheScreen) {
  const std::string path = dir.file("geocentric.txt");
  std::string text;
  // The three points share one position, as only the width of their texts matters. If Calculator
  // answers with a message, the seam merely records it.
  for (const char* id : {"G1", "G2", "G3"})
    text += std::string(id) +
            " -2148744.123456789 4426641.987654321 4044655.5 -2148744.123456789 "
            "4426641.987654321 4044655.5\n";
  writeFile(path, text);
  seam.answerFile(path);
  run([&](QDialog& d) {
    click(d, S::kIdLoad);
    click(d, S::kIdCalculator);
    const QRect screen = d.screen()->availableGeometry();
    // A window is not made narrower than its minimum, so the hint and the set minimum have to fit
    // the screen as well as the present width.
    EXPECT_LE(d.minimumSizeHint().width(), screen.width());
    EXPECT_LE(d.minimumWidth(), screen.width());
    EXPECT_LE(d.width(), screen.width());
    QTreeWidget* list = listOf(d);
    int columns = 0;
    for (int c = 0; c < list->columnCount(); ++c) columns += list->columnWidth(c);
    // Guards the premise: on a very wide screen the columns would fit, and the scroll checks below
    // would prove nothing.
    EXPECT_GT(columns, screen.width()) << "the case needs columns wider than the screen";
    EXPECT_NE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_GT(list->horizontalScrollBar()->maximum(), 0) << "the columns can be scrolled to";
    click(d, kOk);
  });
}

TEST_F(SolvePar7DlgTest, OnlyTheEnglishCalculatorStaysOnTop) {
  const struct {
    const char* language;
    bool onTop;
  } rows[] = {{"en_US", true}, {"zh_CN", false}};
  for (const auto& row : rows) {
    // Set before run() and before the setting dialog below, because both dialogs are constructed
    // under this language.
    ScopedEnv env{"LANGUAGE", row.language};
    run([&](QDialog& d) {
      EXPECT_EQ(d.windowFlags().testFlag(Qt::WindowStaysOnTopHint), row.onTop) << row.language;
      click(d, kOk);
    });
    // Constructed but never shown, so it needs no script; the flags can be read straight from the
    // object.
    P setting;
    EXPECT_TRUE(setting.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        << row.language << ": the setting dialog stays on top in both";
  }
}

#ifdef QAGEOCVT_GEOCVT_TOOL
// The parameters "geocvt par7 solve" writes for the example control points.
Seven solvedByGeocvt(const std::string& output, bool detect) {
  const std::string examples = kExamples;
  // The command goes through a shell, hence the quotes around the paths. With 2>&1 the tool's
  // error texts land in solve.output, which is printed if the status is not 0.
  const CommandRun solve = runCommand(
      "'" QAGEOCVT_GEOCVT_TOOL "' par7 solve --src '" + examples + "/beijing54-gk20.gcd' --dst '" +
      examples + "/wgs84-utm50n.gcd' -i '" + examples + "/beijing54-gk20-wgs84-utm50n.gcp' " +
      (detect ? "--detect " : "") + "-o '" + output + "' 2>&1");
  // An EXPECT, because ASSERT returns without a value and so cannot be used in a function that
  // returns one.
  EXPECT_EQ(solve.status, 0) << solve.output;
  CQaPar7Cvt solved;
  EXPECT_EQ(solved.Load4File(output.c_str()), 1) << output;
  return parametersOf(solved);
}

TEST_F(SolvePar7DlgTest, RoundTripFromTheSettingDialogMatchesGeocvt) {
  const std::string examples = kExamples;
  const Seven plain = solvedByGeocvt(dir.file("plain.gcd"), false);
  const Seven detected = solvedByGeocvt(dir.file("detect.gcd"), true);
  CapturedDiagnostics console;
  CQaPar7Cvt p;
  QString afterPlain;
  // The first script belongs to the setting dialog. Its Calculator click opens the calculator,
  // which takes the script queued next; once that ends with OK, this script goes on and accepts
  // the setting dialog, so the parameters pass through both.
  seam.onModal([](QDialog& d) {
    click(d, P::kIdCalculator);
    click(d, kOk);
  });
  seam.answerFile(examples + "/beijing54-gk20-wgs84-utm50n.gcp");
  seam.onModal([&](QDialog& d) {
    click(d, S::kIdLoad);
    setSystem(seam, d, S::kIdSetSource, examples + "/beijing54-gk20.gcd");
    setSystem(seam, d, S::kIdSetDestination, examples + "/wgs84-utm50n.gcd");
    EXPECT_EQ(line(d, S::kIdSourceLine),
              "Sys: Beijing54  Prj: GaussKruger  Meridian: 117.000000 EastF: 500000.000000 "
              "NorthF: 0.000000");
    EXPECT_TRUE(line(d, S::kIdDestinationLine).startsWith("Sys:WGS84  Prj:UTM  Meridian:117"))
        << line(d, S::kIdDestinationLine).toStdString();
    // The box starts ticked, so this click clears it.
    click(d, S::kIdPlanOnly);  // geocvt solves with the destination heights
    click(d, S::kIdCalculator);
    // Kept now, because the second calculation, with Detect ticked, overwrites the line.
    afterPlain = line(d, S::kIdParameterLine);
    click(d, S::kIdDetect);
    click(d, S::kIdCalculator);
    click(d, kOk);
  });
  // Opens the setting dialog and so starts the whole chain queued above; the 1 means that it was
  // accepted, and p then holds the parameters.
  ASSERT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  EXPECT_TRUE(seam.messages.empty());

  // Without "Detect Cross": the Dx the line shows is geocvt's to six decimals.
  char dx[64];
  // The trailing blank makes the match end right after the sixth decimal, so a number with further
  // digits would not pass as a prefix.
  std::snprintf(dx, sizeof dx, "Dx:%.6f ", plain[0]);
  EXPECT_TRUE(afterPlain.startsWith(dx)) << afterPlain.toStdString() << " vs " << dx;
  // With it: the stored parameters, through the setting dialog's boxes (15
  // significant digits).
  const Seven got = parametersOf(p);
  // The tolerance is relative. Rounding to 15 significant digits changes a value by at most 5e-15
  // of its size, which is within the 1e-14 allowed.
  for (std::size_t i = 0; i < 7; ++i)
    EXPECT_NEAR(got[i], detected[i], std::abs(detected[i]) * 1e-14)
        << "parameter " << i << ": dialog " << got[i] << ", geocvt " << detected[i];
  // Shows that the two solutions really differ; otherwise the comparison above could pass without
  // Detect having had any effect.
  EXPECT_NE(got[0], plain[0]) << "the blunder of BJ07 moves the plain solution";
  EXPECT_NE(console.text().find("======Project Cvt By Par7======"), std::string::npos);
}
#endif  // QAGEOCVT_GEOCVT_TOOL

}  // namespace
