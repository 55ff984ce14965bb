/*
 * Shows rows of text cells and edits them through a single line edit that is moved from cell to
 * cell. A double-click leads to beginEdit, which notes the cell's row and column in the edit box
 * and gives it the focus; losing the focus sends them back with the text through endLabelEdit. The
 * list does not store the edited text itself, so a receiver of the signal has to call setCellText.
 * Row and column are plain indexes taken when the edit starts, and they do not follow a row that
 * moves.
 */
#include "ui/EditListCtrl.h"

#include <QFocusEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <memory>

#include "platform/TickCount.h"
#include "platform/WinFormat.h"
#include "ui/ExchangeDialog.h"
#include "ui/NumberText.h"

namespace qageocvt::ui {

// The viewport is the parent because visualRect, which places the box, gives viewport coordinates.
// It also owns the box and deletes it.
CEditListCtrl::CQaListCtrlEdit::CQaListCtrlEdit(CEditListCtrl& list)
    : QLineEdit(list.viewport()), m_list(list) {
  setObjectName(controlName(kIdEdit));
  setFrame(true);
  setFont(list.font());
}

void CEditListCtrl::CQaListCtrlEdit::focusOutEvent(QFocusEvent* event) {
  // A popup (the edit box's own context menu) takes no focus from the edit.
  if (event->reason() != Qt::PopupFocusReason && isVisible()) {
    QString text = QLineEdit::text();
    // With 70 characters, the cut leaves 63, or 62 when the character at index 62 is the first
    // half of a surrogate pair.
    if (text.size() > kMaxEditedText) {
      // Cut without splitting a character written as a surrogate pair.
      text.truncate(text.at(kMaxEditedText - 1).isHighSurrogate() ? kMaxEditedText - 1
                                                                  : kMaxEditedText);
    }
    // Hidden before the signal goes out, so that a further focus loss while a receiver runs fails
    // the isVisible test and the text is not sent twice.
    hide();
    emit m_list.endLabelEdit(row, column, text);
  }
  QLineEdit::focusOutEvent(event);
}

namespace {

// Draws the cells with grid lines (the right and bottom edge of every cell) and
// answers a tool-tip request on a cell too narrow for its text with the whole text.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The grid goes on top of the finished cell, or the background would cover it. QRect::right() is
  // left + width - 1, so the lines fall inside the cell: one 50 pixels wide from 0 has its line at
  // 49. The painter is shared between cells, hence the save and restore of its pen.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect& r = option.rect;
    painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    painter->restore();
  }

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid())
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // sizeHint is the width the whole text would need. When it fits, a tip left over from another
    // cell is taken down.
    if (!text.isEmpty() && sizeHint(option, index).width() > option.rect.width()) {
      QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
};

}  // namespace

// The view's own edit triggers are off so that a double-click opens only the edit box of this
// class, not a delegate editor as well.
CEditListCtrl::CEditListCtrl(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(controlName(kIdList));
  setItemDelegate(new GridCellDelegate(this));
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

CEditListCtrl::~CEditListCtrl() = default;

void CEditListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  // A click below the last row gives an invalid index and starts no edit.
  const QModelIndex cell = indexAt(event->position().toPoint());
  if (cell.isValid() && cell.column() != 0) beginEdit(cell);
  QTreeWidget::mouseDoubleClickEvent(event);
}

// The one edit box is reused, so an edit still open must have been sent by its focus loss before
// row and column are overwritten here.
void CEditListCtrl::beginEdit(const QModelIndex& cell) {
  const QRect rect = visualRect(cell);
  if (!m_edit) m_edit = new CQaListCtrlEdit(*this);
  m_edit->row = cell.row();
  m_edit->column = cell.column();
  m_edit->setGeometry(rect.left(), rect.top(), rect.width(), rect.height() + kExtraEditHeight);
  m_edit->setText(cellText(cell.row(), cell.column()));
  m_edit->show();
  // Focus is essential: an edit ends only by losing it, so a box shown without it would stay open.
  m_edit->setFocus(Qt::MouseFocusReason);
  m_edit->selectAll();
}

QString CEditListCtrl::cellText(int row, int column) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  // A row out of range has no item and reads as empty text; setCellText ignores such a row.
  return item ? item->text(column) : QString();
}

void CEditListCtrl::setCellText(int row, int column, const QString& text) {
  if (QTreeWidgetItem* item = topLevelItem(row)) item->setText(column, text);
}

void CEditListCtrl::AppendRow() {
  const int n = rowCount();
  // A new row has text in column 0 only, so a second call straight after the first adds nothing
  // until columns 1 and 2 are filled. An empty list accepts a row at once.
  if (n > 0 && (cellText(n - 1, 1).isEmpty() || cellText(n - 1, 2).isEmpty())) return;
  addTopLevelItem(new QTreeWidgetItem(QStringList{QString::number(tickCountMs())}));
}

void CEditListCtrl::RemoveSelectedRows() {
  // Each pass takes the topmost selected row and then asks for the selection again, because
  // indexes shift. With rows 1 and 3 selected, row 1 goes first and the old row 3 is then found at
  // 2. takeTopLevelItem hands over ownership, so the unique_ptr deletes the item.
  for (;;) {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    int first = rowCount();
    for (QTreeWidgetItem* item : selected) first = std::min(first, indexOfTopLevelItem(item));
    std::unique_ptr<QTreeWidgetItem> removed(takeTopLevelItem(first));
  }
}

void CEditListCtrl::ConvertColumnPair(int c1, int c2, double (*conversion)(double)) {
  const int n = rowCount();
  for (int row = 0; row < n; ++row) {
    // Both cells are read before either is written, so passing the same column twice still
    // converts it only once. The stored text is rounded, and a later conversion starts from that:
    // 30 degrees turned into radians is kept as 0.523598776.
    const double first = leadingNumber(cellText(row, c1).toStdString());
    const double second = leadingNumber(cellText(row, c2).toStdString());
    setCellText(row, c1,
                QString::fromStdString(formatFixed(conversion(first), kConvertedDecimals)));
    setCellText(row, c2,
                QString::fromStdString(formatFixed(conversion(second), kConvertedDecimals)));
  }
}

}  // namespace qageocvt::ui
