// The height control-point calculator driven through its widgets with the
// scripted seam: loading both file forms with the default spacing, saving,
// the list buttons, in-place edits, and "Calculator" with its checks.
#include "ui/SolveAltDlg.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <qageocvt/QaDiagnostics.h>

#include <string>
#include <vector>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "support/TempDir.h"
#include "ui/EditListCtrl.h"
#include "ui/UiLanguage.h"

using namespace qageocvt::test;
using qageocvt::ui::CEditListCtrl;
using qageocvt::ui::CSolveAltDlg;

namespace {

// The id under which the scripts click the OK button to end a dialog.
constexpr int kOk = 1;

CEditListCtrl& listOf(const QDialog& d) {
  return *control<CEditListCtrl>(d, CEditListCtrl::kIdList);
}

std::string cell(const QDialog& d, int row, int column) {
  return listOf(d).cellText(row, column).toStdString();
}

// Each test queues file answers, then hands run() a script that works the widgets of a new dialog.
// The members live as long as one test, so recorded messages and file requests add up over several
// run() calls, and a test that loops has to clear what it counts.
class SolveAltDlgTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Turns what the seam noted into test failures, so a test also fails when a queued script or
    // file answer was never used.
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << problem;
  }

  // Runs a fresh calculator with a script; true when it ended with OK.
  bool run(ScriptedSeam::Script script) {
    CSolveAltDlg dialog;
    // Queued before DoModal, which hands the dialog to the seam; with no script waiting the seam
    // would note a problem and reject the dialog.
    seam.onModal(std::move(script));
    return dialog.DoModal() == CSolveAltDlg::kIdOk;
  }

  // Writing the same name again replaces the contents, so a loop can use one file name for all its
  // cases.
  std::string file(const char* name, const char* text) {
    const std::string path = dir.file(name);
    writeFile(path, text);
    return path;
  }

  ScopedEnv language{"LANGUAGE", "en_US"};
  ScriptedSeam seam;
  TempDir dir;
};

TEST_F(SolveAltDlgTest, LoadsBothFileFormsWithTheDefaultSpacing) {
  const struct {
    const char* name;
    const char* text;
    int rows;
    const char* spacing;  // both boxes
    const char* source;
  } cases[] = {
      {"plain", "P1 500000 3000000 10 1\nP2 501000 3001000 20 2\n", 2, "33",
       "hand: 1000/30 = 33.3, cut to whole units"},
      {"counted", "2\nP1 500000 3000000 10 1\nP2 501000 3001000 20 2\n", 2, "33", "hand: as plain"},
      {"counted short", "3\nP1 500000 3000000 10 1\nP2 501000 3001000 20 2\n", 2, "33",
       "hand: announces 3, holds 2"},
      {"no last line break", "P1 0 0 10 1\nP2 0.003 0.003 20 2", 2, "0.0001",
       "hand: 0.003/30 = 0.0001"},
      {"text first", "hello world\nP1 500000 3000000 10 1\n", 0, "0.0001",
       "hand: no point read, the floor"},
  };
  for (const auto& c : cases) {
    seam.answerFile(file("points.txt", c.text));
    // Capturing by reference works because run() returns only after the script has finished and
    // the dialog is closed.
    run([&](QDialog& d) {
      click(d, CSolveAltDlg::kIdLoad);
      EXPECT_EQ(listOf(d).rowCount(), c.rows) << c.name;
      EXPECT_EQ(fieldText(d, CSolveAltDlg::kIdDisX).toStdString(), c.spacing)
          << c.name << " (" << c.source << ")";
      EXPECT_EQ(fieldText(d, CSolveAltDlg::kIdDisY).toStdString(), c.spacing) << c.name;
      click(d, kOk);
    });
  }
  // A further load checks the cell texts themselves: ten decimals for the two coordinates, six for
  // the two heights, and an empty residual column until something is calculated.
  seam.answerFile(file("points.txt", "P1 500000 3000000 10 1\nP2 501000 3001000 20 2\n"));
  run([&](QDialog& d) {
    click(d, CSolveAltDlg::kIdLoad);
    EXPECT_EQ(cell(d, 1, 0), "P2");
    EXPECT_EQ(cell(d, 1, 1), "501000.0000000000");
    EXPECT_EQ(cell(d, 1, 2), "3001000.0000000000");
    EXPECT_EQ(cell(d, 1, 3), "20.000000");
    EXPECT_EQ(cell(d, 1, 4), "2.000000");
    EXPECT_EQ(cell(d, 1, 5), "");
    click(d, kOk);
  });
  // Index 0 is the request of the first case in the loop above, since the seam keeps every request
  // of the test.
  EXPECT_EQ(seam.fileRequests.at(0).filter,
            "GCP File(*.gcp;*.ctl;*.txt)|*.gcp;*.ctl;*.txt|All File(*.*)|*.*||");
  EXPECT_EQ(seam.fileRequests.at(0).defaultExtension, "ctl");
}

TEST_F(SolveAltDlgTest, ATextFirstLineLeavesTheListAsItWas) {
  seam.answerFile(file("good.txt", "P1 1 2 3 4\nP2 5 6 7 8\n"));
  // Both loads run in one dialog, so the second file meets the rows of the first. The two rows
  // have to survive it, while the spacing box has to show 0.0001, the value that the "text first"
  // case above expects too.
  seam.answerFile(file("bad.txt", "not a point\n"));
  run([&](QDialog& d) {
    click(d, CSolveAltDlg::kIdLoad);
    click(d, CSolveAltDlg::kIdLoad);
    EXPECT_EQ(listOf(d).rowCount(), 2);
    EXPECT_EQ(fieldText(d, CSolveAltDlg::kIdDisX), "0.0001");
    click(d, kOk);
  });
}

TEST_F(SolveAltDlgTest, SavesRowsWithGrdXWithoutResidualsAndReloadsThem) {
  const std::string saved = dir.file("saved.txt");
  // Three answers for three choosers, in click order: load in.txt, save to saved.txt, load
  // saved.txt again.
  seam.answerFile(file("in.txt", "A 1.25 2.5 3 4\nB 5 6 7 8\n"));
  seam.answerFile(saved);
  seam.answerFile(saved);
  run([&](QDialog& d) {
    click(d, CSolveAltDlg::kIdLoad);
    // Entered by hand so that there is a residual to lose; without it the empty cell after the
    // reload would prove nothing.
    listOf(d).setCellText(0, 5, "0.5");
    click(d, CSolveAltDlg::kIdAppend);  // a row without GrdX is not saved
    // An ASSERT inside a script leaves only the lambda. The dialog is then still open, which the
    // seam records as a problem before it rejects the dialog, and the test goes on after run().
    ASSERT_EQ(listOf(d).rowCount(), 3);
    click(d, CSolveAltDlg::kIdSave);
    click(d, CSolveAltDlg::kIdLoad);
    ASSERT_EQ(listOf(d).rowCount(), 2);
    EXPECT_EQ(cell(d, 0, 0), "A");
    EXPECT_EQ(cell(d, 0, 1), "1.2500000000");
    EXPECT_EQ(cell(d, 0, 2), "2.5000000000");
    EXPECT_EQ(cell(d, 0, 5), "") << "the residual is not saved";
    EXPECT_EQ(cell(d, 1, 4), "8.000000");
    click(d, kOk);
  });
  EXPECT_EQ(readFile(saved),
            "A \t1.2500000000 \t2.5000000000 \t3.000000 \t4.000000 \t\n"
            "B \t5.0000000000 \t6.0000000000 \t7.000000 \t8.000000 \t\n");
  EXPECT_EQ(seam.fileRequests.at(1).defaultExtension, "txt");
}

TEST_F(SolveAltDlgTest, AFailedSaveShowsAnErrorBoxInBothLanguages) {
  const std::string unwritable = dir.file("no-such-folder/out.txt");
  std::vector<std::string> texts;
  for (const char* language : {"en_US", "zh_CN"}) {
    ScopedEnv env{"LANGUAGE", language};
    // The seam outlives the loop, so without this the second language would count the box of the
    // first as well.
    seam.messages.clear();
    seam.answerFile(file("in.txt", "A 1 2 3 4\n"));
    seam.answerFile(unwritable);
    run([&](QDialog& d) {
      click(d, CSolveAltDlg::kIdLoad);
      click(d, CSolveAltDlg::kIdSave);
      click(d, kOk);
    });
    // Leaves the test on a wrong count, so texts has both its entries by the time they are
    // compared below.
    ASSERT_EQ(seam.messages.size(), 1u) << language;
    EXPECT_EQ(seam.messages[0].caption, "Error") << language;
    texts.push_back(seam.messages[0].text);
  }
  // One text whatever the language: the English half, an empty line, the Chinese half.
  EXPECT_EQ(texts[0], texts[1]);
  EXPECT_EQ(texts[0],
            "Cannot write the file " + unwritable + ".\n\n无法写入文件 " + unwritable + "。");
}

TEST_F(SolveAltDlgTest, AppendNeedsBothCoordinatesInTheLastRow) {
  run([&](QDialog& d) {
    CEditListCtrl& list = listOf(d);
    click(d, CSolveAltDlg::kIdAppend);
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_FALSE(cell(d, 0, 0).empty()) << "a tick-count name";
    // Fills GrdX only. The next Append has to do nothing, and it works again once column 2 is
    // filled as well.
    list.setCellText(0, 1, "114");
    click(d, CSolveAltDlg::kIdAppend);
    EXPECT_EQ(list.rowCount(), 1) << "the last row lacks GrdY";
    list.setCellText(0, 2, "38");
    click(d, CSolveAltDlg::kIdAppend);
    EXPECT_EQ(list.rowCount(), 2);
    // Row 0 is the one with 114 and 38. After its removal the appended row moves up, which is why
    // column 1 of row 0 is then empty.
    list.topLevelItem(0)->setSelected(true);
    click(d, CSolveAltDlg::kIdRemove);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(cell(d, 0, 1), "");
    click(d, kOk);
  });
}

TEST_F(SolveAltDlgTest, DmsToDegreeConvertsBothCoordinateColumns) {
  // Degrees stand before the point, then two digits for minutes and two for seconds: 114.1530 is
  // 114 degrees 15 minutes 30 seconds, and 30.3 reads as 30.30, so 30 degrees 30 minutes.
  seam.answerFile(file("in.txt", "A 30.3 114.1530 3 4\n"));
  run([&](QDialog& d) {
    click(d, CSolveAltDlg::kIdLoad);
    click(d, CSolveAltDlg::kIdAppend);
    click(d, CSolveAltDlg::kIdDmsToDegree);
    EXPECT_EQ(cell(d, 0, 1), "30.500000000") << "hand: 30 + 30/60";
    EXPECT_EQ(cell(d, 0, 2), "114.258333333") << "hand: 114 + 15/60 + 30/3600";
    EXPECT_EQ(cell(d, 1, 1), "0.000000000") << "an empty cell reads as 0";
    click(d, kOk);
  });
}

TEST_F(SolveAltDlgTest, InPlaceEditsReachEveryColumnButTheFirst) {
  seam.answerFile(file("in.txt", "A 1 2 3 4\n"));
  run([&](QDialog& d) {
    click(d, CSolveAltDlg::kIdLoad);
    CEditListCtrl& list = listOf(d);
    // Sends the signal of a finished cell edit directly, without opening an editor. The dialog's
    // handler has to ignore column 0 and write the text to the others, the residual column
    // included.
    emit list.endLabelEdit(0, 0, "renamed");
    EXPECT_EQ(cell(d, 0, 0), "A");
    for (int column = 1; column <= 5; ++column) {
      emit list.endLabelEdit(0, column, "7.5");
      EXPECT_EQ(cell(d, 0, column), "7.5") << "column " << column;
    }
    click(d, kOk);
  });
}

TEST_F(SolveAltDlgTest, CalculatorWritesResidualsOrExplainsWhyNot) {
  seam.answerFile(std::string(QAGEOCVT_EXAMPLES "/height-points-wgs84.txt"));
  run([&](QDialog& d) {
    click(d, CSolveAltDlg::kIdLoad);
    const int rows = listOf(d).rowCount();
    // Three points are the least the calculator takes, so the example file has to hold at least
    // that many for this half of the test to mean anything.
    ASSERT_GE(rows, 3);
    click(d, CSolveAltDlg::kIdCalculator);
    EXPECT_TRUE(seam.messages.empty());
    for (int r = 0; r < rows; ++r) EXPECT_FALSE(cell(d, r, 5).empty()) << "ResZ of row " << r;
    click(d, kOk);
  });
  // Two points, one below the minimum. The first run left no message, so the single one counted
  // below belongs to this run.
  seam.answerFile(file("two.txt", "A 114 38 10 1\nB 115 39 20 2\n"));
  run([&](QDialog& d) {
    click(d, CSolveAltDlg::kIdLoad);
    click(d, CSolveAltDlg::kIdCalculator);
    click(d, kOk);
  });
  ASSERT_EQ(seam.messages.size(), 1u);
  // rfind with start position 0 can match only at the very beginning, so this is a prefix test
  // that leaves the rest of the text open.
  EXPECT_EQ(seam.messages[0].text.rfind("Points less 3", 0), 0u) << seam.messages[0].text;
}

// Records, for every diagnostic line, whether the wait cursor showed when it was
// written.
class CursorAtDiagnostics {
 public:
  // The sink is a plain function pointer, so the lambda captures nothing and gets the vector
  // through the context pointer. That pointer is the address of a member, so the object must stay
  // in place; copying is deleted for that reason too.
  CursorAtDiagnostics() {
    QaGeoCvt_SetDiagnosticSink(
        [](const char*, void* context) {
          // Null when no override cursor is set, hence the test before shape() is called.
          const QCursor* cursor = QGuiApplication::overrideCursor();
          static_cast<std::vector<bool>*>(context)->push_back(cursor &&
                                                              cursor->shape() == Qt::WaitCursor);
        },
        &waiting);
  }
  CursorAtDiagnostics(const CursorAtDiagnostics&) = delete;
  CursorAtDiagnostics& operator=(const CursorAtDiagnostics&) = delete;
  // Takes the sink away before the vector is destroyed; otherwise a later diagnostic line would
  // write through a dangling pointer.
  ~CursorAtDiagnostics() { QaGeoCvt_SetDiagnosticSink(nullptr, nullptr); }

  // One entry for each diagnostic line, in the order written.
  std::vector<bool> waiting;
};

TEST_F(SolveAltDlgTest, CalculatorShowsTheWaitCursorWhileItComputes) {
  const struct {
    const char* name;
    std::string points;
    bool builds;
  } cases[] = {
      {"the example points", QAGEOCVT_EXAMPLES "/height-points-wgs84.txt", true},
      // Three places on one line: refused after the points were read.
      {"points on a line", file("line.txt", "A 114 38 10 1\nB 115 39 20 2\nC 116 40 30 3\n"),
       false},
  };
  for (const auto& c : cases) {
    // Made anew for each case, so the entries start empty. It listens during the whole dialog,
    // which means that a line written outside the calculation would have to find the wait cursor
    // too.
    CursorAtDiagnostics cursor;
    seam.messages.clear();
    seam.answerFile(c.points);
    run([&](QDialog& d) {
      click(d, CSolveAltDlg::kIdLoad);
      click(d, CSolveAltDlg::kIdCalculator);
      click(d, kOk);
    });
    // One comparison covers both outcomes: the example points have to give no message, the points
    // on a line at least one.
    EXPECT_EQ(seam.messages.empty(), c.builds) << c.name;
    if (c.builds) EXPECT_FALSE(cursor.waiting.empty()) << c.name << ": a run writes console lines";
    for (std::size_t k = 0; k < cursor.waiting.size(); ++k)
      EXPECT_TRUE(cursor.waiting[k]) << c.name << ": console line " << k;
    // Override cursors are kept on a stack, so one that is not restored would remain for the next
    // case. This has to hold on the refused path as well.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name << ": restored at the end";
  }
}

TEST_F(SolveAltDlgTest, ASpacingOutOfRangeStopsCalculatorAndOk) {
  seam.answerFile(std::string(QAGEOCVT_EXAMPLES "/height-points-wgs84.txt"));
  const bool accepted = run([&](QDialog& d) {
    click(d, CSolveAltDlg::kIdLoad);
    type(d, CSolveAltDlg::kIdDisY, "0");
    click(d, CSolveAltDlg::kIdCalculator);
    EXPECT_EQ(seam.messages.size(), 1u) << "the range message";
    EXPECT_EQ(cell(d, 0, 5), "") << "nothing was computed";
    // With the spacing still 0 this click has to bring the second message and leave the dialog
    // open. The same script then enters 0.2 and clicks OK again, and only that click may end the
    // dialog.
    click(d, kOk);
    EXPECT_TRUE(d.isVisible()) << "OK with the spacing out of range";
    EXPECT_EQ(seam.messages.size(), 2u);
    type(d, CSolveAltDlg::kIdDisY, "0.2");
    click(d, kOk);
  });
  EXPECT_TRUE(accepted);
  ASSERT_FALSE(seam.messages.empty());
  EXPECT_NE(seam.messages[0].text.find("9999999"), std::string::npos) << seam.messages[0].text;
}

TEST_F(SolveAltDlgTest, TextsInBothLanguages) {
  const struct {
    const char* language;
    const char* caption;
    const char* append;
    const char* dms;
    const char* calculator;
    const char* ok;
    const char* grdX;
    const char* resZ;
  } rows[] = {
      {"en_US", "Calculator GeoAlt From GCP", "Append", "DMS To Degree", "Calculator", "OK",
       "GrdX (WGS84 Lon)", "ResZ"},
      {"zh_CN", "控制点求解高程修正值", "添加", "度分妙转度", "求解", "确定",
       "投影坐标X (WGS84经度)", "残差"},
  };
  for (const auto& row : rows) {
    ScopedEnv env{"LANGUAGE", row.language};
    // Has to come after the environment is set, since it takes the language from there, and before
    // run(), which constructs the dialog whose texts are checked.
    qageocvt::ui::TranslationScope texts(qageocvt::ui::uiLanguageFromEnvironment());
    run([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), row.caption) << row.language;
      const auto text = [&](int id) {
        return control<QAbstractButton>(d, id)->text().toStdString();
      };
      EXPECT_EQ(text(CSolveAltDlg::kIdAppend), row.append) << row.language;
      EXPECT_EQ(text(CSolveAltDlg::kIdDmsToDegree), row.dms) << row.language;
      EXPECT_EQ(text(CSolveAltDlg::kIdCalculator), row.calculator) << row.language;
      EXPECT_EQ(text(kOk), row.ok) << row.language;
      EXPECT_EQ(listOf(d).headerItem()->text(1).toStdString(), row.grdX) << row.language;
      EXPECT_EQ(listOf(d).headerItem()->text(5).toStdString(), row.resZ) << row.language;
      EXPECT_EQ(listOf(d).headerItem()->text(0).toStdString(), "ID") << row.language;
      // Ends the dialog without OK; only the texts matter here, so the result of run() is not
      // used.
      d.reject();
    });
  }
}

TEST_F(SolveAltDlgTest, ClosingWithoutOkCancels) {
  EXPECT_FALSE(run([](QDialog& d) { d.reject(); }));
}

}  // namespace
