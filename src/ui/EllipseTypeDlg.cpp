/*
 * Keeps a working copy of a converter's parameters in members and lets the user edit it in
 * controls. readFrom fills the members before the dialog runs, and writeTo hands them back
 * afterwards, so the caller's converter is untouched while the dialog is open. Handlers first pull
 * the typed text into the members with UpdateData(true), then change members, then show them again
 * through refresh or UpdateData(false). Skipping the first step would lose what the user typed.
 * Loading and saving go through a temporary converter.
 */
#include "ui/EllipseTypeDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <qageocvt/QaGeoCvt.h>

#include "geocvt/AngleConversions.h"
#include "geocvt/GeoConstants.h"
#include "geocvt/ParallelPacking.h"
#include "platform/Diagnostics.h"
#include "platform/WinFormat.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/NumberText.h"
#include "ui/PrivateProfile.h"
#include "ui/SolveZoneDlg.h"
#include "ui/StringTable.h"

namespace qageocvt::ui {
namespace {

constexpr double kDefaultFalseEasting = 500000;
// The two standard parallels, in degrees, that a switch to the Lambert kind starts with.
constexpr double kDefaultFirstParallel = 40;
constexpr double kDefaultSecondParallel = 50;
constexpr int kProfileDecimals = 9;

// The projection list in ProjectionKind order, and the hemisphere list.
constexpr int kProjectionStrings[] = {kIdsGeodeticLonLat, kIdsTransverseMercator,
                                      kIdsGaussKruger,    kIdsUtm,
                                      kIdsLambert,        kIdsGeocentricXyz};
// A position in this list is the value of m_hemisphere: 0 is South and 1 is North.
constexpr int kHemisphereStrings[] = {kIdsSouth, kIdsNorth};

// The flattening shown with a pair of axes; the Lambert kind's B already is one.
double flatteningOf(double a, double b) {
  // Values above 1 can only be an axis in metres: a = 6378137 and b = 6356752.3142 give about
  // 0.00335281. A b of 1 or less is returned unchanged, and so is any b when a is not positive,
  // which avoids dividing by zero.
  return b > 1 && a > 0 ? (a - b) / a : b;
}

// The widest text a field shows: 15 significant digits with sign, point and a
// three-digit exponent.
constexpr const char* kWidestNumber = "-0.00335281066474748";
constexpr int kFieldPadding = 16;

QLineEdit* numberField(int id, QWidget* parent) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(controlName(id));
  // The width comes from the font in use, so a long value stays readable in any font size.
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(kWidestNumber) + kFieldPadding);
  return field;
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(buddy);
  return label;
}

}  // namespace

// Builds the controls and connects them but shows no values. The two combo boxes stay empty until
// OnInitDialog fills them.
CEllipseTypeDlg::CEllipseTypeDlg(QWidget* parent) : ExchangeDialog(parent) {
  setObjectName(controlName(kIdd));
  setWindowTitle(tr("Coordinate System Setting ..."));

  auto* ellipsoidGroup = new QGroupBox(tr("Ellipsoid"), this);
  const QString ellipsoidTexts[] = {tr("WGS84"), tr("Beijing54"), tr("Xi'an 1980"),
                                    tr("China 2000"), tr("Custom")};
  auto* radios = new QHBoxLayout;
  // The button index doubles as the ellipsoid kind, so the texts, kIdEllipsoids and the kinds must
  // keep the same order. The lambda captures i by value because the loop variable is gone when the
  // click comes.
  for (std::size_t i = 0; i < m_ellipsoidButtons.size(); ++i) {
    auto* button = new QRadioButton(ellipsoidTexts[i], ellipsoidGroup);
    button->setObjectName(controlName(kIdEllipsoids[i]));
    m_ellipsoidButtons[i] = button;
    radios->addWidget(button);
    connect(button, &QRadioButton::clicked, this, [this, i] { OnEllipsoid(static_cast<int>(i)); });
  }
  radios->addStretch();
  m_axisAEdit = numberField(kIdAxisA, ellipsoidGroup);
  m_axisBEdit = numberField(kIdAxisB, ellipsoidGroup);
  m_flatteningEdit = numberField(kIdFlattening, ellipsoidGroup);
  // The flattening is a derived display value. refresh never enables this field, unlike those of
  // the axes.
  m_flatteningEdit->setEnabled(false);
  auto* axes = new QHBoxLayout;
  axes->addWidget(labelFor(tr("A(m):"), m_axisAEdit, ellipsoidGroup));
  axes->addWidget(m_axisAEdit, 1);
  axes->addSpacing(12);
  axes->addWidget(labelFor(tr("B(m):"), m_axisBEdit, ellipsoidGroup));
  axes->addWidget(m_axisBEdit, 1);
  axes->addSpacing(12);
  axes->addWidget(labelFor(tr("Flattening:"), m_flatteningEdit, ellipsoidGroup));
  axes->addWidget(m_flatteningEdit, 1);
  auto* ellipsoidLayout = new QVBoxLayout(ellipsoidGroup);
  ellipsoidLayout->addLayout(radios);
  ellipsoidLayout->addLayout(axes);

  auto* projectionGroup = new QGroupBox(tr("Projection "), this);
  m_projectionList = new QComboBox(projectionGroup);
  m_projectionList->setObjectName(controlName(kIdProjection));
  m_hemisphereList = new QComboBox(projectionGroup);
  m_hemisphereList->setObjectName(controlName(kIdHemisphere));
  m_scaleEdit = numberField(kIdScale, projectionGroup);
  m_secondParallelEdit = numberField(kIdSecondParallel, projectionGroup);
  m_originLatitudeEdit = numberField(kIdOriginLatitude, projectionGroup);
  m_centralMeridianEdit = numberField(kIdCentralMeridian, projectionGroup);
  m_falseNorthingEdit = numberField(kIdFalseNorthing, projectionGroup);
  m_falseEastingEdit = numberField(kIdFalseEasting, projectionGroup);
  m_zoneButton = new QPushButton(tr("Zone To Meridian "), projectionGroup);
  m_zoneButton->setObjectName(controlName(kIdZoneToMeridian));
  m_zoneButton->setAutoDefault(true);

  auto* grid = new QGridLayout(projectionGroup);
  grid->addWidget(labelFor(tr("Projection"), m_projectionList, projectionGroup), 0, 0);
  grid->addWidget(m_projectionList, 0, 1);
  grid->addWidget(labelFor(tr("Origin Latitude"), m_originLatitudeEdit, projectionGroup), 1, 0);
  grid->addWidget(m_originLatitudeEdit, 1, 1);
  grid->addWidget(labelFor(tr("False Northing"), m_falseNorthingEdit, projectionGroup), 2, 0);
  grid->addWidget(m_falseNorthingEdit, 2, 1);
  grid->addWidget(labelFor(tr("Scale Factor"), m_scaleEdit, projectionGroup), 0, 2);
  grid->addWidget(m_scaleEdit, 0, 3);
  grid->addWidget(labelFor(tr("Central Meridian"), m_centralMeridianEdit, projectionGroup), 1, 2);
  grid->addWidget(m_centralMeridianEdit, 1, 3);
  grid->addWidget(labelFor(tr("False Easting"), m_falseEastingEdit, projectionGroup), 2, 2);
  grid->addWidget(m_falseEastingEdit, 2, 3);
  // Spans columns 4 and 5 and has no label of its own.
  grid->addWidget(m_secondParallelEdit, 0, 4, 1, 2);
  grid->addWidget(m_zoneButton, 1, 4, 1, 2);
  grid->addWidget(labelFor(tr("Hemishere"), m_hemisphereList, projectionGroup), 2, 4);
  grid->addWidget(m_hemisphereList, 2, 5);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnStretch(5, 1);
  grid->setColumnMinimumWidth(2, 0);
  grid->setHorizontalSpacing(8);

  auto* load = new QPushButton(tr("Load From File.."), this);
  load->setObjectName(controlName(kIdLoad));
  load->setAutoDefault(true);
  auto* save = new QPushButton(tr("Save To File.."), this);
  save->setObjectName(controlName(kIdSave));
  save->setAutoDefault(true);
  auto* ok = new QPushButton(tr("&OK"), this);
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  bindStandardButtons(ok, cancel);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(load);
  bottom->addWidget(save);
  bottom->addStretch(1);
  bottom->addWidget(ok);
  bottom->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ellipsoidGroup);
  layout->addWidget(projectionGroup);
  layout->addLayout(bottom);
  // The window follows the size its contents need and cannot be resized by the user.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // activated fires only when the user picks an entry, not when UpdateData(false) sets the index.
  // With currentIndexChanged instead, the handlers would call themselves again while showing
  // values.
  connect(m_projectionList, &QComboBox::activated, this, [this] { OnProjectionChanged(); });
  connect(m_hemisphereList, &QComboBox::activated, this, [this] { OnHemisphereChanged(); });
  connect(m_zoneButton, &QPushButton::clicked, this, [this] { OnZoneToMeridian(); });
  connect(load, &QPushButton::clicked, this, [this] { OnLoad(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
}

// Reads everything in the converter's units and then converts in place. The order matters: the
// projection kind has to be known before the scale can be interpreted, and the axes before the
// flattening is worked out.
void CEllipseTypeDlg::takeParameters(const CQaGeoCvt& converter) {
  converter.Get_Cvt_Par(&m_ellipsoid, &m_projection, &m_axisA, &m_axisB, &m_originLatitude,
                        &m_centralMeridian, &m_falseEasting, &m_falseNorthing, &m_scale,
                        &m_elevationId, nullptr);
  m_originLatitude = RadToDegree(m_originLatitude);
  m_centralMeridian = RadToDegree(m_centralMeridian);
  // The comparison is exact: 10000000 reads as South, while 9999999 or 0 reads as North.
  m_hemisphere = m_falseNorthing == kSouthFalseNorthing ? kHemisphereSouth : kHemisphereNorth;
  // The converter keeps both Lambert parallels in its single scale value. They are split here, so
  // m_scale means the first parallel for this kind and a scale factor for the others. For other
  // kinds m_secondParallel keeps its earlier value.
  if (m_projection == kProjLambert) {
    const StandardParallels parallels = unpackParallels(m_scale);
    m_scale = parallels.first;
    m_secondParallel = parallels.second;
  }
  m_flattening = flatteningOf(m_axisA, m_axisB);
}

void CEllipseTypeDlg::readFrom(const CQaGeoCvt& converter) {
  takeParameters(converter);
  // Kept out of takeParameters because OnLoad uses that too and must not lose the path the user
  // has just chosen.
  m_pathText = converter.GetFilePN();
}

double CEllipseTypeDlg::packedScale() const {
  // The reverse of the split in takeParameters. Handing over m_scale directly for Lambert would
  // drop the second parallel.
  return m_projection == kProjLambert ? packParallels(m_scale, m_secondParallel) : m_scale;
}

void CEllipseTypeDlg::writeTo(CQaGeoCvt& converter) const {
  double b = m_axisB;
  // For Lambert the converter gets a flattening, so an axis is turned into one: with a = 6378137,
  // a b of 6356752.3142 becomes about 0.00335281. A b that is already 1 or less passes through.
  // Only the local copy changes, so the dialog's own value remains as shown.
  if (m_projection == kProjLambert && b > 1) b = (m_axisA - b) / m_axisA;
  converter.Set_Cvt_Par(m_ellipsoid, m_projection, m_axisA, b, DegreeToRad(m_originLatitude),
                        DegreeToRad(m_centralMeridian), m_falseEasting, m_falseNorthing,
                        packedScale(), m_elevationId, nullptr);
}

// One list serves both directions; the DataExchange object decides whether controls are read or
// filled. A new field needs just one line here, but its place sets when it is read relative to the
// others.
void CEllipseTypeDlg::DoDataExchange(DataExchange& dx) {
  dx.text(m_falseEastingEdit, m_falseEasting);
  dx.text(m_falseNorthingEdit, m_falseNorthing);
  dx.text(m_originLatitudeEdit, m_originLatitude);
  dx.text(m_centralMeridianEdit, m_centralMeridian);
  dx.comboIndex(m_projectionList, m_projection);
  dx.comboIndex(m_hemisphereList, m_hemisphere);
  dx.text(m_axisAEdit, m_axisA);
  dx.text(m_axisBEdit, m_axisB);
  dx.text(m_flatteningEdit, m_flattening);
  dx.text(m_scaleEdit, m_scale);
  dx.radioGroup(m_ellipsoidButtons, m_ellipsoid);
  dx.text(m_secondParallelEdit, m_secondParallel);
}

void CEllipseTypeDlg::OnInitDialog() {
  // The base call shows the members while the combo boxes are still empty, so it cannot select
  // their entries. refresh must therefore come after the items are added; it shows the members
  // again and sets the indexes.
  ExchangeDialog::OnInitDialog();
  for (int id : kProjectionStrings) m_projectionList->addItem(loadString(id));
  for (int id : kHemisphereStrings) m_hemisphereList->addItem(loadString(id));
  refresh();
}

// Looks up the axes for the current ellipsoid, sets which fields can be edited and shows all
// members. It does not read the controls, so text not yet pulled in by UpdateData(true) is
// overwritten. OnLoad relies on this, since the loaded values are meant to replace what was typed.
void CEllipseTypeDlg::refresh() {
  CQaGeoCvt::GetEplsDefPar(m_ellipsoid, &m_axisA, &m_axisB, &m_flattening);
  const bool custom = m_ellipsoid == kEllipsoidUserDefined;
  // Longitude and latitude as well as geocentric coordinates have no projection, so the projection
  // fields are disabled for them.
  const bool projected = m_projection != kProjGeodetic && m_projection != kProjGeocentric;
  m_axisAEdit->setEnabled(custom);
  m_axisBEdit->setEnabled(custom);
  for (QWidget* control :
       std::initializer_list<QWidget*>{m_zoneButton, m_hemisphereList, m_originLatitudeEdit,
                                       m_centralMeridianEdit, m_falseNorthingEdit})
    control->setEnabled(projected);
  // For UTM the false easting cannot be typed; OnProjectionChanged sets it to 500000.
  m_falseEastingEdit->setEnabled(projected && m_projection != kProjUtm);
  // The scale field serves two kinds: for transverse Mercator it holds the scale factor, for
  // Lambert the first parallel.
  m_scaleEdit->setEnabled(m_projection == kProjTransverseMercator || m_projection == kProjLambert);
  m_secondParallelEdit->setEnabled(m_projection == kProjLambert);
  UpdateData(false);
}

// The ellipsoid itself arrives through the radio group in UpdateData; kind only selects the
// matching projection defaults. WGS84 brings UTM, and the named ellipsoids after it bring
// Gauss-Kruger with the northern hemisphere. Custom keeps the projection as it was.
void CEllipseTypeDlg::OnEllipsoid(int kind) {
  UpdateData(true);
  if (kind == 0) {
    m_falseEasting = kDefaultFalseEasting;
    m_projection = kProjUtm;
    CQaGeoCvt::GetProjDefPar(kProjUtm, &m_scale);
  } else if (kind != kEllipsoidUserDefined) {
    m_hemisphere = kHemisphereNorth;
    m_falseEasting = kDefaultFalseEasting;
    m_projection = kProjGaussKruger;
    CQaGeoCvt::GetProjDefPar(kProjGaussKruger, &m_scale);
  }
  refresh();
}

void CEllipseTypeDlg::OnProjectionChanged() {
  UpdateData(true);
  // A false easting the user entered survives the change unless the new kind is UTM: 300000 stays
  // for Gauss-Kruger but becomes 500000 for UTM. Zero counts as not set.
  if (m_falseEasting == 0 || m_projection == kProjUtm) m_falseEasting = kDefaultFalseEasting;
  if (m_projection == kProjLambert) {
    m_scale = kDefaultFirstParallel;
    m_secondParallel = kDefaultSecondParallel;
  } else {
    m_scale = 1;
  }
  // Called after the fallback values above, so whatever it stores in m_scale is what stands.
  CQaGeoCvt::GetProjDefPar(m_projection, &m_scale);
  refresh();
  UpdateData(false);
}

void CEllipseTypeDlg::OnHemisphereChanged() {
  UpdateData(true);
  if (m_hemisphere == kHemisphereNorth) {
    // Only the exact southern value is cleared, so a false northing of 250000 entered by hand is
    // kept when switching to North.
    if (m_falseNorthing == kSouthFalseNorthing) m_falseNorthing = 0;
  } else if (m_hemisphere == kHemisphereSouth) {
    // Switching to South fills in 10000000 where the field was 0. For UTM it replaces any value,
    // so 250000 is kept for transverse Mercator but not for UTM.
    if (m_falseNorthing == 0 || m_projection == kProjUtm) m_falseNorthing = kSouthFalseNorthing;
  }
  // No control is enabled or disabled by the hemisphere, so showing the values is enough and
  // refresh is not needed.
  UpdateData(false);
}

void CEllipseTypeDlg::OnZoneToMeridian() {
  UpdateData(true);
  CSolveZoneDlg zone(this);
  zone.setProjectionKind(m_projection);
  // On cancel the central meridian keeps the value just read from its field.
  if (zone.DoModal() != kIdOk) return;
  m_centralMeridian = zone.centralMeridian();
  UpdateData(false);
}

void CEllipseTypeDlg::OnLoad() {
  // Cancelling the chooser leaves all values in the dialog as they are.
  if (!chooseGcdFileToLoad(this, tr("Load From File..").toStdString(), m_pathText)) return;
  CQaGeoCvt loaded;
  loaded.Load4File(m_pathText.c_str());
  takeParameters(loaded);
  refresh();
}

void CEllipseTypeDlg::OnSave() {
  // The fields are read before the chooser opens, so the file receives the values on screen,
  // including any not yet confirmed with OK.
  UpdateData(true);
  if (!chooseParameterFile(this, FileChooserMode::save, tr("Save To File..").toStdString(),
                           kGcdExtension, kGcdFilter, m_pathText))
    return;
  CQaGeoCvt saved;
  saved.Set_Cvt_Par(m_ellipsoid, m_projection, m_axisA, m_axisB, DegreeToRad(m_originLatitude),
                    DegreeToRad(m_centralMeridian), m_falseEasting, m_falseNorthing, packedScale(),
                    m_elevationId, "");
  saved.Save2File(m_pathText.c_str());
}

void CEllipseTypeDlg::OnOK() {
  // The profile lines below use members, so the fields have to be read first; the base OnOK reads
  // them again before it accepts.
  UpdateData(true);
  // The writes stop at the first one that fails, so later keys may keep their old values. A
  // failure is only reported as a diagnostic line and does not keep the dialog open.
  const bool written =
      PrivateProfile::writeString(kProfileSection, kProfileLongitude,
                                  formatFixed(m_centralMeridian, kProfileDecimals)) &&
      PrivateProfile::writeString(kProfileSection, kProfileLatitude,
                                  formatFixed(m_originLatitude, kProfileDecimals)) &&
      PrivateProfile::writeInt(kProfileSection, kProfileEllipsoid, m_ellipsoid) &&
      PrivateProfile::writeInt(kProfileSection, kProfileProjection, m_projection);
  if (!written)
    diag::write(std::string(kModuleName) + ": the private profile could not be written\n");
  ExchangeDialog::OnOK();
}

}  // namespace qageocvt::ui
