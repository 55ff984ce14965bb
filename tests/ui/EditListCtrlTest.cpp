// The calculators' point list: in-place editing and the shared row operations.
#include "ui/EditListCtrl.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "geocvt/AngleConversions.h"
#include "platform/TickCount.h"

using qageocvt::ui::CEditListCtrl;

namespace {

struct Edit {
  int row;
  int column;
  QString text;
};

// A dialog with the list (six rows, four columns) and one button, as the
// calculators hold them; the end-of-edit handler writes the text into its cell.
class EditListCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = new CEditListCtrl(&dialog);
    list->setColumnCount(4);
    button = new QPushButton("Compute", &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(button);
    dialog.resize(500, 400);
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

  QPoint cellCentre(int row, int column) const {
    return list->visualRect(list->model()->index(row, column)).center();
  }
  void doubleClick(int row, int column) {
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(row, column));
  }
  bool editing() const { return list->editBox() && list->editBox()->isVisible(); }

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
  EXPECT_EQ(edit->geometry(), QRect(cell.left(), cell.top(), cell.width(), cell.height() + 4));
  EXPECT_EQ(edit->text(), "5.25");
  EXPECT_EQ(edit->selectedText(), "5.25") << "the whole text is selected";
  EXPECT_TRUE(edit->hasFocus());

  QTest::mouseClick(button, Qt::LeftButton);  // leaves the edit unchanged
  EXPECT_FALSE(editing());
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].row, 5);
  EXPECT_EQ(edits[0].column, 2);
  EXPECT_EQ(edits[0].text, "5.25");
}

TEST_F(EditListCtrlTest, AButtonPressedDuringAnEditSeesTheEditedText) {
  QString seenByButton;
  QObject::connect(button, &QPushButton::clicked, [&] { seenByButton = list->cellText(1, 3); });
  doubleClick(1, 3);
  ASSERT_TRUE(editing());
  QTest::keyClicks(list->editBox(), "42.125");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(seenByButton, "42.125");
}

TEST_F(EditListCtrlTest, TextIsCutTo63Characters) {
  doubleClick(0, 1);
  ASSERT_TRUE(editing());
  const QString seventy(70, QChar('9'));
  QTest::keyClicks(list->editBox(), seventy);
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
  EXPECT_EQ(list->cellText(0, 2), QString(62, QChar('1')));
}

TEST_F(EditListCtrlTest, ANewDoubleClickEndsTheRunningEditFirst) {
  doubleClick(2, 1);
  QTest::keyClicks(list->editBox(), "first");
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
  CEditListCtrl empty;
  empty.setColumnCount(3);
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
  list->ConvertColumnPair(1, 2, DMSToDegree);
  EXPECT_EQ(list->cellText(0, 1), "30.500000000") << "hand: 30 + 30/60, nine decimals";
  EXPECT_EQ(list->cellText(0, 2), "0.000000000") << "an empty cell reads as 0";
  EXPECT_EQ(list->cellText(1, 1), "0.000000000") << "not a number";
  EXPECT_EQ(list->cellText(1, 2), "45.509722222") << "leading number converted";
  EXPECT_EQ(list->cellText(0, 3), "7") << "other columns untouched";
  EXPECT_EQ(list->cellText(0, 0), "P0");

  list->setCellText(2, 2, "1");
  list->ConvertColumnPair(2, 3, RadToDegree);
  EXPECT_EQ(list->cellText(2, 2), "57.295779513") << "hand: 1 rad = 180/pi degrees, nine decimals";
  EXPECT_EQ(list->cellText(2, 3), "401.070456592") << "hand: 7 rad";
}

}  // namespace
