// The calculators' point list: in-place editing and the shared row operations.
#include "ui/EditListCtrl.h"

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "geocvt/AngleConversions.h"
#include "platform/TickCount.h"
#include "ui/SolveAltDlg.h"
#include "ui/SolvePar7Dlg.h"

using qageocvt::ui::CEditListCtrl;

namespace {

// One endLabelEdit signal as received, kept so that tests can count the edits as well as read the
// cells.
struct Edit {
  int row;
  int column;
  QString text;
};

// A dialog with the list (six rows, four columns) and one button, as the
// calculators hold them; the end-of-edit handler writes the text into its cell.
class EditListCtrlTest : public ::testing::Test {
 protected:
  // Builds and shows the dialog before each test. Showing it gives the cells real rectangles, and
  // activating it lets the edit box and the button take the focus, on which the end of an edit
  // depends.
  void SetUp() override {
    list = new CEditListCtrl(&dialog);
    list->setColumnCount(4);
    button = new QPushButton("Compute", &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(button);
    dialog.resize(500, 400);
    // The texts encode row and column: row 5 holds "P5", "5.5", "5.25" and "7", so a value read
    // from the wrong cell is noticed, except in column 3.
    for (int row = 0; row < 6; ++row) {
      list->addTopLevelItem(new QTreeWidgetItem(QStringList{
          QString("P%1").arg(row), QString("%1.5").arg(row), QString("%1.25").arg(row), "7"}));
    }
    QObject::connect(list, &CEditListCtrl::endLabelEdit, list,
                     [this](int row, int column, const QString& text) {
                       edits.push_back({row, column, text});
                       list->setCellText(row, column, text);
                     });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
  }

  // The result is in viewport coordinates, which is why the mouse events below go to
  // list->viewport() and not to the list itself.
  QPoint cellCentre(int row, int column) const {
    return list->visualRect(list->model()->index(row, column)).center();
  }
  void doubleClick(int row, int column) {
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(row, column));
  }
  // The edit box may not exist yet or may exist hidden; both count as not editing.
  bool editing() const { return list->editBox() && list->editBox()->isVisible(); }

  // Owns the list, the button and the layout as their parent, so the raw pointers below need no
  // delete.
  QDialog dialog;
  CEditListCtrl* list = nullptr;
  QPushButton* button = nullptr;
  std::vector<Edit> edits;
};

TEST_F(EditListCtrlTest, ColumnZeroIsNeverEditedInPlace) {
  doubleClick(2, 0);
  EXPECT_FALSE(editing());
  EXPECT_TRUE(edits.empty());
}

TEST_F(EditListCtrlTest, ADoubleClickOnNoCellStartsNoEdit) {
  // The point lies 40 pixels below the last row but still within column 1, an editable column, so
  // only the missing row can stop the edit.
  const QRect lastRow = list->visualRect(list->model()->index(5, 1));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                     QPoint(lastRow.center().x(), lastRow.bottom() + 40));
  EXPECT_FALSE(editing());
  EXPECT_TRUE(edits.empty());
}

TEST_F(EditListCtrlTest, EditBoxCoversTheCellAndWritesBackOnLeaving) {
  doubleClick(5, 2);
  ASSERT_TRUE(editing());
  CEditListCtrl::CQaListCtrlEdit* edit = list->editBox();
  EXPECT_EQ(edit->objectName(), "1001");
  const QRect cell = list->visualRect(list->model()->index(5, 2));
  // The box is 4 pixels taller than its cell; left, top and width match exactly.
  EXPECT_EQ(edit->geometry(), QRect(cell.left(), cell.top(), cell.width(), cell.height() + 4));
  EXPECT_EQ(edit->text(), "5.25");
  EXPECT_EQ(edit->selectedText(), "5.25") << "the whole text is selected";
  EXPECT_TRUE(edit->hasFocus());

  // The click moves the focus to the button, and losing the focus is what ends the edit. The
  // signal is expected even though the text did not change.
  QTest::mouseClick(button, Qt::LeftButton);  // leaves the edit unchanged
  EXPECT_FALSE(editing());
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].row, 5);
  EXPECT_EQ(edits[0].column, 2);
  EXPECT_EQ(edits[0].text, "5.25");
}

TEST_F(EditListCtrlTest, AButtonPressedDuringAnEditSeesTheEditedText) {
  QString seenByButton;
  // The handler reads the cell, not the edit box, so it depends on the write-back being finished.
  // The mouse press moves the focus first and clicked follows on release, which gives that order.
  QObject::connect(button, &QPushButton::clicked, [&] { seenByButton = list->cellText(1, 3); });
  doubleClick(1, 3);
  ASSERT_TRUE(editing());
  // The cell's "7" is selected when the edit opens, so typing replaces it instead of adding to it.
  QTest::keyClicks(list->editBox(), "42.125");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(seenByButton, "42.125");
}

TEST_F(EditListCtrlTest, TextIsCutTo63Characters) {
  doubleClick(0, 1);
  ASSERT_TRUE(editing());
  const QString seventy(70, QChar('9'));
  QTest::keyClicks(list->editBox(), seventy);
  // Moving the focus ends the edit; the limit is checked on the text that reached the cell.
  button->setFocus();
  EXPECT_EQ(list->cellText(0, 1), seventy.left(63));
}

TEST_F(EditListCtrlTest, CuttingNeverSplitsACharacter) {
  doubleClick(0, 2);
  ASSERT_TRUE(editing());
  // 62 digits, then a character outside the basic plane (two UTF-16 units).
  const QString text = QString(62, QChar('1')) + QString::fromUtf8("\xF0\x9F\x98\x80") + "2";
  list->editBox()->setText(text);
  button->setFocus();
  // The limit of 63 counts UTF-16 units. The character takes units 63 and 64, so a plain cut would
  // leave half of it; the whole pair is dropped, and the "2" after it, which leaves 62.
  EXPECT_EQ(list->cellText(0, 2), QString(62, QChar('1')));
}

TEST_F(EditListCtrlTest, ANewDoubleClickEndsTheRunningEditFirst) {
  doubleClick(2, 1);
  QTest::keyClicks(list->editBox(), "first");
  // No focus change is made by hand here. The running edit has to be reported with row 2, column 1
  // before the box is set to its new cell, or "first" would land in row 3.
  doubleClick(3, 2);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(list->cellText(2, 1), "first") << "written into its own cell";
  ASSERT_TRUE(editing());
  EXPECT_EQ(list->editBox()->text(), "3.25");
  QTest::keyClicks(list->editBox(), "second");
  button->setFocus();
  EXPECT_EQ(list->cellText(3, 2), "second");
  EXPECT_EQ(list->cellText(2, 1), "first");
}

TEST_F(EditListCtrlTest, AppendRowAddsATickCountedRowOnlyAfterACompleteOne) {
  // A separate list without rows, to cover the first append, which has no last row to examine.
  CEditListCtrl empty;
  empty.setColumnCount(3);
  // The two readings bracket the call, so the id in column 0 must lie between them, both ends
  // included.
  const std::int32_t before = qageocvt::tickCountMs();
  empty.AppendRow();
  const std::int32_t after = qageocvt::tickCountMs();
  ASSERT_EQ(empty.rowCount(), 1);
  bool numeric = false;
  const int id = empty.cellText(0, 0).toInt(&numeric);
  EXPECT_TRUE(numeric) << empty.cellText(0, 0).toStdString();
  EXPECT_GE(id, before);
  EXPECT_LE(id, after);
  EXPECT_TRUE(empty.cellText(0, 1).isEmpty());

  // Column 0 was filled by AppendRow itself, so the row counts as complete once columns 1 and 2
  // have text. They are filled one at a time to show that one alone is not enough.
  empty.AppendRow();
  EXPECT_EQ(empty.rowCount(), 1) << "the last row has no column 1 and 2";
  empty.setCellText(0, 1, "1");
  empty.AppendRow();
  EXPECT_EQ(empty.rowCount(), 1) << "the last row has an empty column 2";
  empty.setCellText(0, 2, "2");
  empty.AppendRow();
  EXPECT_EQ(empty.rowCount(), 2);
}

TEST_F(EditListCtrlTest, RemoveSelectedRowsKeepsTheOthersInOrder) {
  list->RemoveSelectedRows();
  EXPECT_EQ(list->rowCount(), 6) << "nothing selected: nothing removed";
  // The rows have a gap and a neighbouring pair. Removing row 1 moves old row 3 to index 2, so a
  // removal that went upwards with the old indexes would take the wrong rows; P0, P2 and P5 must
  // remain.
  for (int row : {1, 3, 4}) list->topLevelItem(row)->setSelected(true);
  list->RemoveSelectedRows();
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(list->cellText(0, 0), "P0");
  EXPECT_EQ(list->cellText(1, 0), "P2");
  EXPECT_EQ(list->cellText(2, 0), "P5");
}

TEST_F(EditListCtrlTest, ConvertColumnPairWritesNineDecimals) {
  list->setCellText(0, 1, "30.3000");
  list->setCellText(0, 2, "");
  list->setCellText(1, 1, "abc");
  list->setCellText(1, 2, "45.3075xyz");
  // One call converts both named columns in row after row, and each cell is read leniently: a
  // leading number is used, while empty or unreadable text counts as 0 and is overwritten with
  // that result.
  list->ConvertColumnPair(1, 2, DMSToDegree);
  EXPECT_EQ(list->cellText(0, 1), "30.500000000") << "hand: 30 + 30/60, nine decimals";
  EXPECT_EQ(list->cellText(0, 2), "0.000000000") << "an empty cell reads as 0";
  EXPECT_EQ(list->cellText(1, 1), "0.000000000") << "not a number";
  EXPECT_EQ(list->cellText(1, 2), "45.509722222") << "leading number converted";
  EXPECT_EQ(list->cellText(0, 3), "7") << "other columns untouched";
  EXPECT_EQ(list->cellText(0, 0), "P0");

  // The first call has already rewritten column 2, so this cell gets a known value. Column 3 still
  // holds its original 7, because the first call did not name it.
  list->setCellText(2, 2, "1");
  list->ConvertColumnPair(2, 3, RadToDegree);
  EXPECT_EQ(list->cellText(2, 2), "57.295779513") << "hand: 1 rad = 180/pi degrees, nine decimals";
  EXPECT_EQ(list->cellText(2, 3), "401.070456592") << "hand: 7 rad";
}

}  // namespace

namespace {

// The point lists of both calculators as they open: grid lines between the cells,
// and the whole text of a cell too narrow for it as a tool tip.
TEST(CalculatorLists, ShowGridLinesAndTheWholeTextOfACutCell) {
  using qageocvt::test::ScriptedSeam;
  qageocvt::test::ScopedEnv language{"LANGUAGE", "en_US"};
  const QString wide = "3300000.0000000000 and more";
  // A calculator under test. Each open function builds its dialog as a temporary, which lives
  // until DoModal returns.
  struct Row {
    const char* name;
    std::function<int()> open;  // runs the dialog through the seam
  };
  const Row rows[] = {
      {"seven-parameter calculator", [] { return qageocvt::ui::CSolvePar7Dlg().DoModal(); }},
      {"height calculator", [] { return qageocvt::ui::CSolveAltDlg().DoModal(); }},
  };
  for (const Row& row : rows) {
    // A new seam for each calculator, so the problems reported after the run belong to the one
    // named in the message.
    ScriptedSeam seam;
    seam.onModal([&](QDialog& d) {
      auto* list = d.findChild<CEditListCtrl*>();
      ASSERT_NE(list, nullptr) << row.name;
      list->addTopLevelItem(new QTreeWidgetItem(QStringList{"P1", wide, "1"}));
      // A row without text, so that no glyph can cover the pixels sampled below.
      list->addTopLevelItem(new QTreeWidgetItem(QStringList{}));
      // 60 pixels are too few for the long text, which forces the cut that the tool tip makes up
      // for.
      list->setColumnWidth(1, 60);
      // A selected or current row may be painted with a highlight or focus frame, which would
      // change the sampled colours.
      list->clearSelection();
      list->setCurrentItem(nullptr);

      // Grid lines: the pixel on the edge between columns 1 and 2 of the empty
      // second row has the grid's colour; the middle of that cell the list's
      // background.
      const QRect empty = list->visualRect(list->model()->index(1, 1));
      const QImage image = list->viewport()->grab().toImage();
      const QRgb base = list->palette().color(QPalette::Base).rgb();
      const QRgb grid = list->palette().color(QPalette::Mid).rgb();
      // If the palette used one colour for both, the pixel checks below would prove nothing.
      ASSERT_NE(base, grid);
      // QRect::right() and bottom() are the last pixels inside the rectangle, so the line is
      // expected within the cell, not beside it.
      EXPECT_EQ(image.pixel(empty.right(), empty.center().y()), grid) << row.name;
      EXPECT_EQ(image.pixel(empty.center().x(), empty.bottom()), grid) << row.name;
      EXPECT_EQ(image.pixel(empty.center()), base) << row.name;

      // Tool tips: the cut cell shows its whole text; one that fits shows none.
      // (QToolTip hides on a timer; the tip window is hidden at once here.)
      const auto hideTip = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
          if (window->objectName() == "qtooltip_label") window->hide();
      };
      // Sends the help event that resting the mouse would cause and returns the tip, or an empty
      // string if none is visible. sendEvent runs the handler before it returns, so no waiting is
      // needed. An older tip is hidden first, or it would be taken for the answer.
      const auto tipAt = [&](int r, int c) {
        hideTip();
        const QPoint at = list->visualRect(list->model()->index(r, c)).center();
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
      };
      EXPECT_EQ(tipAt(0, 0), "") << row.name << ": P1 fits its cell";
      EXPECT_EQ(tipAt(0, 1), wide) << row.name;
      hideTip();
      // Ends the modal run, so that row.open() below can return.
      d.reject();
    });
    row.open();
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << row.name << ": " << problem;
  }
}

}  // namespace
