/*
 * Works on two separate states: the parameter members that the boxes show, and the working grid
 * m_working, which is what gets written to files. A grid reaches the display through takeGrid,
 * which copies its parameters and redraws values and picture; UpdateData(false) must follow to
 * bring the members into the boxes. Loading and calculating replace m_working and set m_changed,
 * and OnOK writes the named file only when that flag is set. readFrom shows the host's grid
 * without copying it into m_working.
 */
#include "ui/GeoAltDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>

#include "height/GridInterpolation.h"
#include "platform/WinFormat.h"
#include "ui/FileChooser.h"
#include "ui/GridPreview.h"
#include "ui/MessageBoxes.h"
#include "ui/SolveAltDlg.h"
#include "ui/UiLanguage.h"

namespace qageocvt::ui {
namespace {

constexpr const char* kGeoidFilter = "GeoID File(*.grd,*.bin)|*.grd;*.bin|All File(*.*)|*.*||";
constexpr const char* kGeoidExtension = "bin";
constexpr int kValueDecimals = 6;
// A computed grid is taken only with more than one node each way and spacings
// above this (degrees).
constexpr double kMinSpacing = 0.000001;
// Display rounding of a computed grid's origin and spacings.
constexpr double kOriginScale = 100000;
constexpr double kSpacingScale = 1000000;

// Get_Cvt_Par hands out all parameters at once; only the value pointer matters here, and null
// means that the grid has no nodes.
bool hasGrid(CQaAltCvt& grid) {
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  float* values = nullptr;
  grid.Get_Cvt_Par(&lon0, &lat0, &dLon, &dLat, &nLon, &nLat, &values);
  return values != nullptr;
}

// A positive value is rounded to the nearest step: 113.123456 at scale 100000 becomes 11312345.6,
// plus 0.5 and truncated 11312346, and so 113.12346.
double cut(double value, double scale) {
  return std::trunc(value * scale + 0.5) / scale;
}

// Returns the pointer in its own type, so that a control can be created, named and assigned in one
// expression.
template <typename W>
W* named(W* widget, int id) {
  widget->setObjectName(controlName(id));
  return widget;
}

}  // namespace

// Every control gets the dialog as its parent, so Qt deletes them with it and the raw pointer
// members need no cleanup.
CGeoAltDlg::CGeoAltDlg(QWidget* parent) : ExchangeDialog(parent) {
  setObjectName(controlName(kIdd));
  setWindowTitle(tr("GeoAlt Setting"));

  // Qt's default Tab order follows the creation of the widgets, so moving these lines changes the
  // order in which Tab visits the controls.
  m_lon0Edit = named(new QLineEdit(this), kIdLon0);
  m_lat0Edit = named(new QLineEdit(this), kIdLat0);
  m_dLonEdit = named(new QLineEdit(this), kIdDLon);
  m_dLatEdit = named(new QLineEdit(this), kIdDLat);
  m_nLonEdit = named(new QLineEdit(this), kIdNLon);
  m_nLatEdit = named(new QLineEdit(this), kIdNLat);
  m_values = named(new QPlainTextEdit(this), kIdValues);
  m_values->setReadOnly(true);
  m_values->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_fileEdit = named(new QLineEdit(this), kIdFile);
  m_fileEdit->setReadOnly(true);
  m_picture = named(new GridPreview(this), kIdPicture);
  auto* browse = named(new QPushButton(tr("..."), this), kIdBrowse);
  auto* load = named(new QPushButton(tr("Load From File.."), this), kIdLoad);
  auto* save = named(new QPushButton(tr("Save To File.."), this), kIdSave);
  auto* calc = named(new QPushButton(tr("Calc By GCPs"), this), kIdCalcByGcps);
  auto* ok = named(new QPushButton(tr("OK"), this), kIdOk);
  auto* cancel = named(new QPushButton(tr("Cancel"), this), kIdCancel);
  bindStandardButtons(ok, cancel);

  if (uiLanguageFromEnvironment() == UiLanguage::simplifiedChinese)
    for (QLineEdit* box : {m_lon0Edit, m_lat0Edit, m_dLonEdit, m_dLatEdit, m_nLonEdit, m_nLatEdit})
      box->setReadOnly(true);

  auto* parameters = new QGridLayout;
  // Each field takes two columns of the layout: field column 1 puts its caption in layout column 2
  // and its box in column 3.
  const auto addField = [&](int row, int column, const QString& label, QLineEdit* box) {
    auto* caption = new QLabel(label, this);
    caption->setBuddy(box);
    parameters->addWidget(caption, row, column * 2);
    parameters->addWidget(box, row, column * 2 + 1);
  };
  addField(0, 0, tr("Lon0"), m_lon0Edit);
  addField(0, 1, tr("Lat0"), m_lat0Edit);
  addField(1, 0, tr("dLon"), m_dLonEdit);
  addField(1, 1, tr("dLat"), m_dLatEdit);
  addField(2, 0, tr("nLon"), m_nLonEdit);
  addField(2, 1, tr("nLat"), m_nLatEdit);

  auto* grid = new QHBoxLayout;
  grid->addWidget(m_values, 1);
  grid->addWidget(m_picture, 0, Qt::AlignTop);

  auto* file = new QHBoxLayout;
  auto* fileLabel = new QLabel(tr("File"), this);
  fileLabel->setBuddy(m_fileEdit);
  file->addWidget(fileLabel);
  file->addWidget(m_fileEdit, 1);
  file->addWidget(browse);

  auto* commands = new QHBoxLayout;
  commands->addWidget(load);
  commands->addWidget(save);
  commands->addWidget(calc);
  commands->addStretch(1);
  commands->addWidget(ok);
  commands->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(parameters);
  layout->addLayout(grid, 1);
  layout->addLayout(file);
  layout->addLayout(commands);
  // At least as high as the picture beside it, so the row does not shrink below the preview.
  m_values->setMinimumSize(360, GridPreview::kSide);

  connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
  connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
  connect(calc, &QPushButton::clicked, this, [this] { OnCalcByGcps(); });
}

CGeoAltDlg::~CGeoAltDlg() = default;

void CGeoAltDlg::readFrom(CQaAltCvt& host) {
  m_filePath = host.GetFilePN();
  takeGrid(host);
}

// The value pointer is used only during this call: the text and the picture are built from it at
// once and neither keeps it. The parameters must be fetched before showValues, which takes the
// node counts from the members.
void CGeoAltDlg::takeGrid(CQaAltCvt& grid) {
  float* values = nullptr;
  grid.Get_Cvt_Par(&m_lon0, &m_lat0, &m_dLon, &m_dLat, &m_nLon, &m_nLat, &values);
  showValues(values);
}

void CGeoAltDlg::showValues(const float* values) {
  // Widened before the multiplication, because the product of two int counts can exceed int. A
  // missing value array counts as zero nodes, whatever the counts say.
  const long long nodes = values ? static_cast<long long>(m_nLon) * m_nLat : 0;
  // A grid of 30 by 30 has 900 nodes and shows the first 625; a negative product shows none.
  const std::size_t shown =
      static_cast<std::size_t>(std::clamp<long long>(nodes, 0, kMaxShownValues));
  std::string text;
  for (std::size_t k = 0; k < shown; ++k) text += formatFixed(values[k], kValueDecimals) + ' ';
  m_values->setPlainText(QString::fromStdString(text));
  // The picture gets all nodes, not just the shown ones. Without nodes the span stays empty, which
  // makes the preview go blank.
  GridView view{m_lon0, m_lat0, m_dLon, m_dLat, m_nLon, m_nLat, {}};
  if (nodes > 0) view.values = std::span<const float>(values, static_cast<std::size_t>(nodes));
  m_picture->showGrid(view);
}

void CGeoAltDlg::DoDataExchange(DataExchange& dx) {
  dx.text(m_lon0Edit, m_lon0);
  dx.text(m_lat0Edit, m_lat0);
  dx.text(m_dLonEdit, m_dLon);
  dx.text(m_dLatEdit, m_dLat);
  dx.text(m_nLonEdit, m_nLon);
  dx.text(m_nLatEdit, m_nLat);
  // The file box is only written, never read: m_filePath is the authority and changes through
  // readFrom and OnBrowse.
  if (!dx.saveAndValidate()) m_fileEdit->setText(QString::fromStdString(m_filePath));
}

void CGeoAltDlg::OnInitDialog() {
  ExchangeDialog::OnInitDialog();
  // Reset at each start of the dialog, so changed() tells about the latest run only.
  m_changed = false;
}

bool CGeoAltDlg::chooseGeoidFile(FileChooserMode mode, const QString& title, std::string& path) {
  return chooseParameterFile(this, mode, title.toStdString(), kGeoidExtension, kGeoidFilter, path);
}

void CGeoAltDlg::OnBrowse() {
  std::string path;
  if (!chooseGeoidFile(FileChooserMode::open, tr("GeoID File"), path)) return;
  // Takes over what was typed before UpdateData(false) rewrites the boxes from the members;
  // otherwise the typed text would be lost when no grid is loaded below.
  UpdateData(true);
  m_filePath = path;
  std::error_code error;
  // A path that does not exist yet is still kept as the target for OK. m_changed is left alone, so
  // browsing by itself causes no write. The error_code overload keeps a failing file-system query
  // from throwing.
  if (std::filesystem::exists(path, error) && m_working.Load4File(path.c_str()))
    takeGrid(m_working);
  UpdateData(false);
}

void CGeoAltDlg::OnLoad() {
  std::string path;
  if (!chooseGeoidFile(FileChooserMode::open, tr("Load From File.."), path)) return;
  UpdateData(true);
  if (!m_working.Load4File(path.c_str())) return;
  takeGrid(m_working);
  // m_filePath stays as it is: the loaded file is only a source, and OK writes the grid to the
  // file named in the dialog.
  m_changed = true;
  UpdateData(false);
}

void CGeoAltDlg::OnSave() {
  std::string path;
  if (!chooseGeoidFile(FileChooserMode::save, tr("Save To File.."), path)) return;
  UpdateData(true);
  // The working grid is written, without regard to the named file or m_changed; a later OK still
  // does its own write.
  if (!m_working.Save2File(path.c_str())) showErrorBox(this, withPath(kGridSaveFailedText, path));
}

void CGeoAltDlg::OnCalcByGcps() {
  CSolveAltDlg calculator(this);
  if (calculator.DoModal() != kIdOk) return;
  float* values = nullptr;
  calculator.result().Get_Cvt_Par(&m_lon0, &m_lat0, &m_dLon, &m_dLat, &m_nLon, &m_nLat, &values);
  // Written as a negated conjunction so that a NaN spacing, which fails every comparison, is
  // turned away as well.
  if (!(m_nLon > 1 && m_nLat > 1 && m_dLat > kMinSpacing && m_dLon > kMinSpacing)) return;
  // The calculator's grid is already in degrees: handed over through Set_Cvt_Par,
  // a grid near 0 degrees east and north would be taken for radians and moved.
  m_working = calculator.result();
  takeGrid(m_working);
  // Rounding comes after takeGrid and touches only the members for display; m_working keeps full
  // precision for the file. A spacing of 0.0083333333 is shown as 0.008333.
  m_lon0 = cut(m_lon0, kOriginScale);
  m_lat0 = cut(m_lat0, kOriginScale);
  m_dLon = cut(m_dLon, kSpacingScale);
  m_dLat = cut(m_dLat, kSpacingScale);
  m_changed = true;
  UpdateData(false);
}

void CGeoAltDlg::OnOK() {
  // A field that does not parse ends the attempt here, before anything is written.
  if (!UpdateData(true)) return;
  // A working grid that holds nothing (a damaged GeoID file loads as an empty
  // grid) has nothing to write: the named file stays as it is, for the host.
  if (m_changed && !m_filePath.empty() && hasGrid(m_working) &&
      !m_working.Save2File(m_filePath.c_str())) {
    showErrorBox(this, withPath(kGridOkWriteFailedText, m_filePath));
    // m_changed is still true after this return, so the next OK tries the write again, to another
    // file if one was named meanwhile.
    return;
  }
  accept();
}

}  // namespace qageocvt::ui
