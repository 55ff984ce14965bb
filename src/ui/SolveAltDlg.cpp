/*
 * Lets the user collect height control points in a list and computes a correction grid from them.
 * The list widget itself stores the points: table() copies its texts out for saving and
 * calculating, and showTable replaces its content after a load. OnCalculator takes the spacing
 * from the two boxes, builds the grid into m_result with m_coordSys, and writes the residuals back
 * into the list. Closing with OK does not compute anything, so m_result holds only what an earlier
 * calculation put there.
 */
#include "ui/SolveAltDlg.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "geocvt/AngleConversions.h"
#include "height/HeightPointFile.h"
#include "ui/EditListCtrl.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/StringTable.h"

namespace qageocvt::ui {
namespace {

constexpr double kDisMin = 0.000001;
constexpr double kDisMax = 9999999;
constexpr const char* kGcpFilter =
    "GCP File(*.gcp;*.ctl;*.txt)|*.gcp;*.ctl;*.txt|All File(*.*)|*.*||";
constexpr const char* kOpenExtension = "ctl";
constexpr const char* kSaveExtension = "txt";

struct ColumnSetup {
  int stringId;  // 0: the fixed caption "ID"
  int width;
};
// The entries follow the column order of the height table, because the position in this array is
// used as the column index.
constexpr ColumnSetup kColumns[kHeightColumnCount] = {{0, 64},          {kIdsGridX, 160},
                                                      {kIdsGridY, 160}, {kIdsGridZ, 80},
                                                      {kIdsLocalZ, 80}, {kIdsResidualZ, 80}};

// The wait cursor for the life of the object.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  // Qt keeps override cursors on a stack, and a copy of this object would pop it twice for one
  // push.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Returns the widget with its own type, so it can be created, named and assigned in one
// expression.
template <typename W>
W* named(W* widget, int id) {
  widget->setObjectName(controlName(id));
  return widget;
}

}  // namespace

CSolveAltDlg::CSolveAltDlg(QWidget* parent) : ExchangeDialog(parent) {
  setObjectName(controlName(kIdd));
  setWindowTitle(tr("Calculator GeoAlt From GCP"));

  m_list = new CEditListCtrl(this);
  QStringList captions;
  for (const ColumnSetup& column : kColumns)
    captions << (column.stringId ? loadString(column.stringId) : QStringLiteral("ID"));
  m_list->setHeaderLabels(captions);
  // At least the classic widths, wider where a caption would not fit.
  for (int c = 0; c < kHeightColumnCount; ++c) {
    m_list->setColumnWidth(c, std::max(kColumns[c].width, m_list->header()->sectionSizeHint(c)));
    m_list->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }

  auto* load = named(new QPushButton(tr("Load From File.."), this), kIdLoad);
  auto* save = named(new QPushButton(tr("Save To File.."), this), kIdSave);
  auto* append = named(new QPushButton(tr("Append"), this), kIdAppend);
  auto* remove = named(new QPushButton(tr("Remove"), this), kIdRemove);
  auto* dms = named(new QPushButton(tr("DMS To Degree"), this), kIdDmsToDegree);
  auto* coordSys = named(new QPushButton(tr("CoordSys"), this), kIdCoordSys);
  auto* calculator = named(new QPushButton(tr("Calculator"), this), kIdCalculator);
  auto* ok = named(new QPushButton(tr("OK"), this), kIdOk);
  // Enter presses OK when no other auto-default button has the focus.
  ok->setDefault(true);
  m_disXEdit = named(new QLineEdit(this), kIdDisX);
  m_disYEdit = named(new QLineEdit(this), kIdDisY);

  auto* commands = new QVBoxLayout;
  for (QPushButton* button : {load, save, append, remove, dms, coordSys})
    commands->addWidget(button);
  commands->addSpacing(12);
  auto* disLabel = new QLabel(tr("Dis"), this);
  disLabel->setBuddy(m_disXEdit);
  commands->addWidget(disLabel);
  commands->addWidget(m_disXEdit);
  commands->addWidget(m_disYEdit);
  commands->addWidget(calculator);
  commands->addStretch(1);
  commands->addWidget(ok);

  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addLayout(commands);
  // Adds up the widths as finally set, so this has to come after the column setup. The minimum
  // size then shows all columns without horizontal scrolling, with 24 pixels to spare.
  int listWidth = 0;
  for (int c = 0; c < kHeightColumnCount; ++c) listWidth += m_list->columnWidth(c);
  m_list->setMinimumSize(listWidth + 24, 320);

  connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  // A new row starts with default alignment, so the rows are aligned again after each append.
  connect(append, &QPushButton::clicked, this, [this] {
    m_list->AppendRow();
    alignRows();
  });
  connect(remove, &QPushButton::clicked, m_list, &CEditListCtrl::RemoveSelectedRows);
  connect(dms, &QPushButton::clicked, this,
          [this] { m_list->ConvertColumnPair(kHeightGrdX, kHeightGrdY, DMSToDegree); });
  // The chosen system stays in the member for later calculations; the point list is not changed by
  // it.
  connect(coordSys, &QPushButton::clicked, this, [this] { m_coordSys.Set_Cvt_Par_ByGUI(); });
  connect(calculator, &QPushButton::clicked, this, [this] { OnCalculator(); });
  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(m_list, &CEditListCtrl::endLabelEdit, this, &CSolveAltDlg::OnEndLabelEdit);
}

CSolveAltDlg::~CSolveAltDlg() = default;

// The limits belong to the exchange, so OnOK and OnCalculator both get the range check through
// UpdateData(true).
void CSolveAltDlg::DoDataExchange(DataExchange& dx) {
  dx.text(m_disXEdit, m_disX, kDisMin, kDisMax);
  dx.text(m_disYEdit, m_disY, kDisMin, kDisMax);
}

void CSolveAltDlg::OnOK() {
  // A rejected spacing keeps the dialog open, as the base class is not reached.
  if (!UpdateData(true)) return;
  ExchangeDialog::OnOK();
}

// Stores the edited text in the cell, except for the ID column, whose edits this handler does not
// store.
void CSolveAltDlg::OnEndLabelEdit(int row, int column, const QString& text) {
  if (column != kHeightId) m_list->setCellText(row, column, text);
}

// Gives a copy of the texts in list order. Row r of the table is row r of the list, which
// OnCalculator relies on when it writes residuals back.
HeightPointTable CSolveAltDlg::table() const {
  HeightPointTable rows(static_cast<std::size_t>(m_list->rowCount()));
  for (int r = 0; r < m_list->rowCount(); ++r)
    for (int c = 0; c < kHeightColumnCount; ++c) rows[r][c] = m_list->cellText(r, c).toStdString();
  return rows;
}

void CSolveAltDlg::showTable(const HeightPointTable& rows) {
  // Clearing deletes the old items, so pointers to them must not be kept across a load. The list
  // takes ownership of the items added below.
  m_list->clear();
  for (const HeightPointRow& row : rows) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < kHeightColumnCount; ++c) item->setText(c, QString::fromStdString(row[c]));
    m_list->addTopLevelItem(item);
  }
  alignRows();
}

void CSolveAltDlg::alignRows() {
  for (int r = 0; r < m_list->rowCount(); ++r)
    for (int c = 0; c < kHeightColumnCount; ++c)
      m_list->topLevelItem(r)->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

void CSolveAltDlg::OnLoad() {
  std::string path;
  if (!chooseParameterFile(this, FileChooserMode::open, tr("Load From File..").toStdString(),
                           kOpenExtension, kGcpFilter, path))
    return;
  const std::optional<HeightPointFile> file = readHeightPointFile(path.c_str());
  // When the file cannot be read, the list and the spacing stay as they are.
  if (!file) return;
  // Points replace the list only when the file was recognised; the spacing and the note on skipped
  // lines are handled in both cases.
  if (file->recognised) showTable(heightRows(file->points));
  // The file supplies one spacing, which goes into both boxes.
  m_disX = m_disY = file->spacing;
  UpdateData(false);
  // Shown last, so the loaded rows are already in the list behind the message.
  if (const std::string skipped = skippedLinesText(file->overlongLines); !skipped.empty())
    showAppMessage(this, skipped);
}

void CSolveAltDlg::OnSave() {
  // With no rows there is nothing to write, so the chooser does not open.
  if (m_list->rowCount() == 0) return;
  std::string path;
  if (!chooseParameterFile(this, FileChooserMode::save, tr("Save To File..").toStdString(),
                           kSaveExtension, kGcpFilter, path))
    return;
  if (!saveHeightRows(path.c_str(), table()))
    showErrorBox(this, withPath(kPointFileSaveFailedText, path));
}

void CSolveAltDlg::OnCalculator() {
  if (!UpdateData(true)) return;
  // The calculation works on this copy, and the list keeps its texts until the residuals are
  // written at the end.
  HeightPointTable rows = table();
  GridBuildResult built;
  {
    // The inner block ends the wait cursor before a message box can open, so the user gets a
    // normal pointer for it.
    const WaitCursor wait;
    built = buildGridFromControlPoints(heightPoints(rows), m_coordSys, m_disX, m_disY, &m_result);
  }
  // A message means that no grid was built. Returning here leaves the residual cells as they were.
  if (const char* message = gridBuildMessage(built.status)) {
    showAppMessage(this, message);
    return;
  }
  writeHeightResiduals(built, rows);
  // Only the residual column goes back to the list, so the typed coordinates keep their exact
  // texts. The row count has not changed since table() was called, so r is valid in both.
  for (int r = 0; r < m_list->rowCount(); ++r)
    m_list->setCellText(r, kHeightResZ, QString::fromStdString(rows[r][kHeightResZ]));
}

}  // namespace qageocvt::ui
