/*
 * Runs a dialog in which control points are typed or loaded into a table, solved and saved. The
 * table's cell texts are the dialog's one store of the points: rows() copies them out for a
 * calculation or a save, and appendRows() and setCellText() put texts back in. OnCalculator fills
 * m_parameters and the residual columns from those texts, the two systems and the two check boxes.
 * The constructor makes the widgets and connections, while OnInitDialog gives the list its
 * columns, so it has to run before rows are shown or read.
 */
#include "ui/SolvePar7Dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "datum/Par7ControlPoints.h"
#include "datum/Par7InfoLines.h"
#include "geocvt/AngleConversions.h"
#include "ui/DialogSeam.h"
#include "ui/EditListCtrl.h"
#include "ui/MessageBoxes.h"
#include "ui/UiLanguage.h"

namespace qageocvt::ui {
namespace {

// Pairs of label and patterns divided by bars, with a double bar at the end; loading and saving
// share them.
constexpr const char* kPointFilter =
    "GCP File(*.gcp;*.ctl;*.txt)|*.gcp;*.ctl;*.txt|All File(*.*)|*.*||";
constexpr const char* kLoadExtension = "ctl";
constexpr const char* kSaveExtension = "txt";

constexpr int kColumnCount = kPar7ColumnCount;
// OnCalculator copies back this inclusive span of columns and no others, so the typed coordinates
// keep their texts.
constexpr int kFirstResidual = kColResX;
constexpr int kLastResidual = kColResZ;

struct Column {
  const char* heading;
  int width;  // pixels, the least the column is given
};
// An entry's position is its column number: OnInitDialog and fitColumns index this table directly,
// and the kCol constants address the same columns, so a reordering has to be made in both places.
constexpr Column kColumns[kPar7ColumnCount] = {
    {"ID", 64},    {"srcX", 120}, {"srcY", 120}, {"srcZ", 80}, {"desX", 120},
    {"desY", 120}, {"desZ", 80},  {"resX", 64},  {"resY", 64}, {"resZ", 64}};

// Auto-default lets Enter press the button that has the focus, ahead of the dialog's default
// button.
QPushButton* commandButton(const QString& text, int id, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(controlName(id));
  button->setAutoDefault(true);
  return button;
}

QLabel* infoLine(int id, QWidget* parent) {
  auto* line = new QLabel(parent);
  line->setObjectName(controlName(id));
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  line->setFrameShape(QFrame::StyledPanel);
  return line;
}

// An empty result means that no file was chosen; both callers then return without touching the
// list.
std::optional<std::string> choosePointFile(QWidget* owner, FileChooserMode mode,
                                           const QString& title, const char* extension) {
  FileChooserRequest request;
  request.owner = owner;
  request.mode = mode;
  request.title = title.toStdString();
  request.defaultExtension = extension;
  request.filter = kPointFilter;
  return dialogSeam().chooseFile(request);
}

}  // namespace

CSolvePar7Dlg::CQaGeoCvtP7::~CQaGeoCvtP7() = default;

// The widgets have the dialog or one of its children as parent, so Qt deletes them with it and the
// raw member pointers need no cleanup.
CSolvePar7Dlg::CSolvePar7Dlg(QWidget* parent) : ExchangeDialog(parent) {
  setObjectName(controlName(kIdd));
  setWindowTitle(tr("Calculator Param7 From GCP"));

  // The classic template stays above other windows in English only.
  if (uiLanguageFromEnvironment() == UiLanguage::simplifiedChinese)
    setWindowFlag(Qt::WindowStaysOnTopHint, false);

  // The list asks for the width of its columns and scrolls sideways where the
  // screen has less room (see fitColumns).
  m_list = new CEditListCtrl(this);
  m_list->setObjectName(controlName(kIdList));
  m_list->setMinimumHeight(m_list->fontMetrics().height() * 12);
  // Makes the list's size hint follow its columns; fitColumns relies on this when it asks
  // sizeHint() how wide the dialog wants to be.
  m_list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);

  auto* load = commandButton(tr("Load From File.."), kIdLoad, this);
  auto* save = commandButton(tr("Save To File.."), kIdSave, this);
  auto* append = commandButton(tr("Append"), kIdAppend, this);
  auto* remove = commandButton(tr("Remove"), kIdRemove, this);
  auto* setSource = commandButton(tr("Set Source SYS"), kIdSetSource, this);
  auto* srcRad = commandButton(tr("Src RadToDegree"), kIdSrcRadToDegree, this);
  auto* srcDms = commandButton(tr("Src DMSToDegree"), kIdSrcDmsToDegree, this);
  auto* srcSwap = commandButton(tr("Src  X <--> Y"), kIdSrcSwap, this);
  auto* setDestination = commandButton(tr("Set DestinationSYS"), kIdSetDestination, this);
  auto* desRad = commandButton(tr("Des RadToDegree"), kIdDesRadToDegree, this);
  auto* desDms = commandButton(tr("Des DMSToDegree"), kIdDesDmsToDegree, this);
  auto* desSwap = commandButton(tr("Des  X <--> Y"), kIdDesSwap, this);
  auto* calculator = commandButton(tr("Calculator"), kIdCalculator, this);
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setObjectName(controlName(kIdOk));
  ok->setDefault(true);
  ok->setAutoDefault(true);
  m_planOnlyBox = new QCheckBox(tr("Plan Only"), this);
  m_planOnlyBox->setObjectName(controlName(kIdPlanOnly));
  m_detectBox = new QCheckBox(tr("Detect Cross"), this);
  m_detectBox->setObjectName(controlName(kIdDetect));

  // The buttons beside the list: file and row commands, then one column for each
  // system.
  auto* buttons = new QGridLayout;
  // The outer index is the grid column and the inner one the row, so each braced group reads from
  // top to bottom: append lands in row 2 of column 0.
  QPushButton* const columns[3][4] = {{load, save, append, remove},
                                      {setSource, srcRad, srcDms, srcSwap},
                                      {setDestination, desRad, desDms, desSwap}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 4; ++r) buttons->addWidget(columns[c][r], r, c);

  m_sourceLine = infoLine(kIdSourceLine, this);
  m_destinationLine = infoLine(kIdDestinationLine, this);
  m_parameterLine = infoLine(kIdParameterLine, this);
  auto* info = new QGridLayout;
  const QString infoLabels[] = {tr("Source SYS"), tr("Destination SYS"), tr("Param7 Value")};
  QLabel* const infoLines[] = {m_sourceLine, m_destinationLine, m_parameterLine};
  for (int i = 0; i < 3; ++i) {
    info->addWidget(new QLabel(infoLabels[i], this), i, 0, Qt::AlignTop);
    info->addWidget(infoLines[i], i, 1);
  }
  // Spare width goes to the values, and the labels stay as narrow as their texts.
  info->setColumnStretch(1, 1);

  auto* actions = new QHBoxLayout;
  actions->addWidget(m_planOnlyBox);
  actions->addWidget(m_detectBox);
  actions->addStretch(1);
  actions->addWidget(calculator);
  actions->addWidget(ok);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addLayout(buttons);
  layout->addLayout(info);
  layout->addLayout(actions);

  connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(append, &QPushButton::clicked, m_list, &CEditListCtrl::AppendRow);
  connect(remove, &QPushButton::clicked, m_list, &CEditListCtrl::RemoveSelectedRows);
  // Both system buttons share one handler, which gets the member itself by reference and so
  // changes it in place.
  connect(setSource, &QPushButton::clicked, this, [this] { OnSetSystem(m_source); });
  connect(setDestination, &QPushButton::clicked, this, [this] { OnSetSystem(m_destination); });
  // The angle conversions are given the X and Y columns only; the Z column holds no angle and
  // stays as it is.
  connect(srcRad, &QPushButton::clicked, this,
          [this] { m_list->ConvertColumnPair(kColSrcX, kColSrcY, RadToDegree); });
  connect(srcDms, &QPushButton::clicked, this,
          [this] { m_list->ConvertColumnPair(kColSrcX, kColSrcY, DMSToDegree); });
  connect(desRad, &QPushButton::clicked, this,
          [this] { m_list->ConvertColumnPair(kColDesX, kColDesY, RadToDegree); });
  connect(desDms, &QPushButton::clicked, this,
          [this] { m_list->ConvertColumnPair(kColDesX, kColDesY, DMSToDegree); });
  connect(srcSwap, &QPushButton::clicked, this, [this] { swapColumns(kColSrcX, kColSrcY); });
  connect(desSwap, &QPushButton::clicked, this, [this] { swapColumns(kColDesX, kColDesY); });
  connect(calculator, &QPushButton::clicked, this, [this] { OnCalculator(); });
  connect(m_list, &CEditListCtrl::endLabelEdit, this, &CSolvePar7Dlg::OnEndLabelEdit);
}

void CSolvePar7Dlg::DoDataExchange(DataExchange& dx) {
  dx.check(m_detectBox, m_detect);
  dx.check(m_planOnlyBox, m_planOnly);
}

void CSolvePar7Dlg::OnInitDialog() {
  ExchangeDialog::OnInitDialog();
  QStringList headings;
  for (const Column& column : kColumns) headings << column.heading;
  // The columns have to exist before widths can be set on them.
  m_list->setColumnCount(kColumnCount);
  m_list->setHeaderLabels(headings);
  for (int c = 0; c < kColumnCount; ++c) m_list->setColumnWidth(c, kColumns[c].width);
  // The header has a single minimum for its sections, so the narrowest opening width is used. A
  // person can drag srcX from 120 down to 64, and the next fitColumns call brings it back to at
  // least 120.
  m_list->header()->setMinimumSectionSize(kColumns[kColId].width);
  fitColumns();
  refreshInfoLines();
}

void CSolvePar7Dlg::fitColumns() {
  for (int c = 0; c < kColumnCount; ++c) {
    // The width fitted to the contents is read back on the next line, so this call must come
    // first. In an 80 pixel column, contents of 95 pixels give 95 and contents of 30 give 80.
    m_list->resizeColumnToContents(c);
    m_list->setColumnWidth(c, std::max(kColumns[c].width, m_list->columnWidth(c)));
  }
  // The part below needs a window on the screen: before that there is no real frame to measure.
  if (!isVisible()) return;
  // Wider for the new columns, as far as the screen has room; never narrower.
  const QRect room = screen()->availableGeometry();
  // resize() takes the width without the window frame, so the frame is taken off the room first.
  // With 1920 pixels of room, a frame of 10 and a size hint of 2000, the dialog gets 1910.
  const int frame = frameGeometry().width() - width();
  const int wanted = std::min(sizeHint().width(), room.width() - frame);
  if (wanted > width()) resize(wanted, height());
  // QRect::right() is left + width - 1, hence the + 1: with a room from 0 to 1919 and a framed
  // width of 1000, the dialog moves to x = 920 and ends at 1919. The max keeps the left edge in
  // view if the dialog is wider than the room.
  if (frameGeometry().right() > room.right())
    move(std::max(room.left(), room.right() + 1 - frameGeometry().width()), y());
}

// Element r is list row r, which OnCalculator counts on when it writes residuals back. Old
// residual texts are copied along with the coordinates.
std::vector<Par7PointRow> CSolvePar7Dlg::rows() const {
  std::vector<Par7PointRow> result(m_list->rowCount());
  for (int r = 0; r < m_list->rowCount(); ++r)
    for (int c = 0; c < kColumnCount; ++c)
      result[r].cells[c] = m_list->cellText(r, c).toStdString();
  return result;
}

// Adds below the rows already there, so OnLoad clears the list first. The list takes ownership of
// each new item.
void CSolvePar7Dlg::appendRows(const std::vector<Par7PointRow>& rows) {
  for (const Par7PointRow& row : rows) {
    QStringList texts;
    for (const std::string& cell : row.cells) texts << QString::fromStdString(cell);
    m_list->addTopLevelItem(new QTreeWidgetItem(texts));
  }
}

void CSolvePar7Dlg::refreshInfoLines() {
  m_parameterLine->setText(QString::fromStdString(par7ParameterLine(m_parameters)));
  m_sourceLine->setText(QString::fromStdString(par7SourceSystemLine(m_source)));
  m_destinationLine->setText(QString::fromStdString(par7DestinationSystemLine(m_destination)));
}

// Exchanges the texts as they stand, without parsing them, so blank or half-typed cells swap too.
void CSolvePar7Dlg::swapColumns(int c1, int c2) {
  for (int r = 0; r < m_list->rowCount(); ++r) {
    const QString first = m_list->cellText(r, c1);
    m_list->setCellText(r, c1, m_list->cellText(r, c2));
    m_list->setCellText(r, c2, first);
  }
}

void CSolvePar7Dlg::OnLoad() {
  const auto path =
      choosePointFile(this, FileChooserMode::open, tr("Load From File.."), kLoadExtension);
  if (!path) return;
  // The file is read before the list is cleared, so a failed load leaves the present points in
  // place.
  const std::optional<Par7ControlPointFile> file = loadPar7ControlPoints(*path);
  if (!file) return;
  // Removes the rows but keeps the columns and headings that OnInitDialog set up.
  m_list->clear();
  appendRows(par7Rows(file->points));
  fitColumns();
  if (const std::string skipped = skippedLinesText(file->overlongLines); !skipped.empty())
    showAppMessage(this, skipped);
}

void CSolvePar7Dlg::OnSave() {
  if (m_list->rowCount() == 0) return;
  const auto path =
      choosePointFile(this, FileChooserMode::save, tr("Save To File.."), kSaveExtension);
  if (!path) return;
  // Only the failed result is reported; after any other the dialog just carries on.
  if (savePar7Rows(*path, rows()) == Par7SaveResult::failed) showErrorBox(this, kSaveFailedText);
}

void CSolvePar7Dlg::OnSetSystem(CQaGeoCvtP7& system) {
  system.Set_Cvt_Par_ByGUI();
  refreshInfoLines();
}

void CSolvePar7Dlg::OnCalculator() {
  UpdateData(true);
  std::vector<Par7PointRow> cells = rows();
  // The solved values go into m_parameters, which the opener later reads through parameters(). The
  // members' starting values, 0 and 1, give detect false and planOnly true.
  const Par7Calculation calculation =
      calculatePar7(par7Points(cells), m_source, m_destination,
                    {.detect = m_detect != 0, .planOnly = m_planOnly != 0}, &m_parameters);
  const std::string leftOut = par7LeftOutMessage(calculation, cells);
  // A null message means that the results can be used. Otherwise the residual cells and info lines
  // stay untouched, and the reason is shown before the list of left-out points.
  if (const char* message = par7CalculationMessage(calculation.status)) {
    showAppMessage(this, message);
    if (!leftOut.empty()) showAppMessage(this, leftOut);
    return;
  }
  writePar7Residuals(calculation, cells);
  // cells was copied from this list at the start of the call, so the same r is valid in both.
  for (int r = 0; r < m_list->rowCount(); ++r)
    for (int c = kFirstResidual; c <= kLastResidual; ++c)
      m_list->setCellText(r, c, QString::fromStdString(cells[r].cells[c]));
  fitColumns();
  refreshInfoLines();
  if (!leftOut.empty()) showAppMessage(this, leftOut);
}

void CSolvePar7Dlg::OnEndLabelEdit(int row, int column, const QString& text) {
  m_list->setCellText(row, column, text);
}

}  // namespace qageocvt::ui
