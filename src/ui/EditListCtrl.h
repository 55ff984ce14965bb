// CEditListCtrl: the report-style point list of the control-point calculators,
// one point a row, the point identifier in column 0 and coordinates in the further
// columns, with editing in place.
//
// A double-click on a cell of column 1 or beyond puts the edit box (control 1001)
// over the cell, 4 pixels taller than it, with the cell's text selected. When the
// edit box loses the keyboard focus (a click elsewhere, another control taking the
// focus, a new double-click, the dialog closing) it hides and sends its text, cut
// to 63 characters, as endLabelEdit(row, column, text); the calculator writes it
// into the cell. The signal is delivered before the control that takes the focus
// sees its click, so a button pressed during an edit works on the edited text.
// Column 0 is never edited in place. There is no way to cancel an edit.
//
// The cells are drawn with grid lines, and pausing on a cell whose text does not
// fit shows the whole text as a tool tip.
#pragma once

#include <QLineEdit>
#include <QTreeWidget>

class QFocusEvent;
class QMouseEvent;

namespace qageocvt::ui {

class CEditListCtrl : public QTreeWidget {
  Q_OBJECT

 public:
  static constexpr int kIdList = 13004;
  static constexpr int kIdEdit = 1001;
  static constexpr int kMaxEditedText = 63;
  static constexpr int kExtraEditHeight = 4;
  static constexpr int kConvertedDecimals = 9;

  class CQaListCtrlEdit : public QLineEdit {
   public:
    explicit CQaListCtrlEdit(CEditListCtrl& list);
    int row = 0;
    int column = 0;

   protected:
    void focusOutEvent(QFocusEvent* event) override;

   private:
    CEditListCtrl& m_list;
  };

  explicit CEditListCtrl(QWidget* parent = nullptr);
  ~CEditListCtrl() override;

  // Adds a row whose column 0 is the millisecond tick count, unless the last row
  // lacks column 1 or column 2.
  void AppendRow();
  // Deletes every selected row; the others keep their order.
  void RemoveSelectedRows();
  // Converts columns c1 and c2 of every row: each cell is read as atof does,
  // converted, and written back with nine decimals.
  void ConvertColumnPair(int c1, int c2, double (*conversion)(double));

  int rowCount() const { return topLevelItemCount(); }
  QString cellText(int row, int column) const;
  void setCellText(int row, int column, const QString& text);
  // The edit box; null before the first edit.
  CQaListCtrlEdit* editBox() const { return m_edit; }

 signals:
  // The end-of-label-edit notification of the list.
  void endLabelEdit(int row, int column, const QString& text);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void beginEdit(const QModelIndex& cell);

  CQaListCtrlEdit* m_edit = nullptr;
};

}  // namespace qageocvt::ui
