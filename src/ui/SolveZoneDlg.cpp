/*
 * Works out a zone's central meridian from either a zone number or a longitude. UpdateData keeps
 * members and widgets in step: true reads the fields into the members, false shows the members
 * again. m_zoneMode decides which input counts and, through enableForMode, which field can be
 * typed in. The zone width stays outside that exchange, as the id of the button last clicked. OnOK
 * reads the fields, computes m_centralMeridian and closes the dialog only when both have worked.
 */
#include "ui/SolveZoneDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "geocvt/GeoConstants.h"
#include "geocvt/ZoneMeridian.h"
#include "ui/MessageBoxes.h"

namespace qageocvt::ui {
namespace {

constexpr int kZoneNumberMin = 0;
constexpr int kZoneNumberMax = 360;
// These limits meet the number as typed, before its unit is applied, so radians and packed degrees
// go through the same check.
constexpr double kLongitudeMin = -180;
constexpr double kLongitudeMax = 180;
constexpr const char* kInputErrorText = "Input error! ";

// Hands back the widget with its own type, so that making, naming and storing it fit in one
// expression.
template <typename W>
W* named(W* widget, int id) {
  widget->setObjectName(controlName(id));
  return widget;
}

}  // namespace

CSolveZoneDlg::CSolveZoneDlg(QWidget* parent) : ExchangeDialog(parent) {
  setObjectName(controlName(kIdd));
  setWindowTitle(tr("Calculate Projection Zone Central-Lon."));

  auto* inputType = new QGroupBox(tr("Input-Type"), this);
  m_zoneModeBox = named(new QCheckBox(tr("Calculate with Zone Mode"), inputType), kIdZoneMode);
  m_threeDegree = named(new QRadioButton(tr("three degree"), inputType), kIdThreeDegree);
  m_sixDegree = named(new QRadioButton(tr("six degree"), inputType), kIdSixDegree);
  auto* inputLayout = new QGridLayout(inputType);
  inputLayout->addWidget(m_zoneModeBox, 0, 0, 1, 2);
  inputLayout->addWidget(m_threeDegree, 1, 0);
  inputLayout->addWidget(new QLabel(tr("Cal-formula: L0 = 3N"), inputType), 1, 1);
  inputLayout->addWidget(m_sixDegree, 2, 0);
  inputLayout->addWidget(new QLabel(tr("Cal-formula: L0 = 6N-3"), inputType), 2, 1);
  inputLayout->setColumnStretch(1, 1);

  auto* zoneGroup = new QGroupBox(tr("Zone-NO."), this);
  m_zoneNumberEdit = named(new QLineEdit(zoneGroup), kIdZoneNumber);
  auto* zoneLayout = new QGridLayout(zoneGroup);
  auto* zoneLabel = new QLabel(tr("NO.:"), zoneGroup);
  zoneLabel->setBuddy(m_zoneNumberEdit);
  zoneLayout->addWidget(zoneLabel, 0, 0);
  zoneLayout->addWidget(m_zoneNumberEdit, 0, 1);
  zoneLayout->addWidget(new QLabel(tr("Tips:NO. must greater than 0."), zoneGroup), 1, 0, 1, 2);
  zoneLayout->setColumnStretch(1, 1);

  auto* longitudeGroup = new QGroupBox(tr("Input Lontitude(Angle)"), this);
  m_longitudeEdit = named(new QLineEdit(longitudeGroup), kIdLongitude);
  m_unitList = named(new QComboBox(longitudeGroup), kIdUnit);
  m_unitList->addItems({tr("Degrees"), tr("Radians"), tr("DD:MM:SS")});
  auto* longitudeLayout = new QGridLayout(longitudeGroup);
  auto* longitudeLabel = new QLabel(tr("Lon:"), longitudeGroup);
  longitudeLabel->setBuddy(m_longitudeEdit);
  longitudeLayout->addWidget(longitudeLabel, 0, 0);
  longitudeLayout->addWidget(m_longitudeEdit, 0, 1);
  longitudeLayout->addWidget(m_unitList, 0, 2);
  longitudeLayout->addWidget(new QLabel(tr("Tips:Lontitude between -180 and +180"), longitudeGroup),
                             1, 0, 1, 3);
  longitudeLayout->setColumnStretch(1, 1);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
  auto* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  bindStandardButtons(ok, cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(inputType);
  layout->addWidget(zoneGroup);
  layout->addWidget(longitudeGroup);
  layout->addWidget(buttons);
  // Holds the dialog at its size hint, so it cannot be resized by hand.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(m_threeDegree, &QRadioButton::clicked, this, [this] { OnZoneWidth(kIdThreeDegree); });
  connect(m_sixDegree, &QRadioButton::clicked, this, [this] { OnZoneWidth(kIdSixDegree); });
  // The signal must be clicked and not toggled: OnZoneMode flips m_zoneMode, and the setChecked
  // calls in OnInitDialog and enableForMode would otherwise set off further flips.
  connect(m_zoneModeBox, &QCheckBox::clicked, this, [this] { OnZoneMode(); });
}

void CSolveZoneDlg::DoDataExchange(DataExchange& dx) {
  dx.text(m_zoneNumberEdit, m_zoneNumber, kZoneNumberMin, kZoneNumberMax);
  dx.check(m_zoneModeBox, m_zoneMode);
  dx.text(m_longitudeEdit, m_longitude, kLongitudeMin, kLongitudeMax);
  dx.comboIndex(m_unitList, m_unit);
}

void CSolveZoneDlg::OnInitDialog() {
  ExchangeDialog::OnInitDialog();
  // UTM zones are six degrees wide, so the other width cannot be chosen.
  if (m_projectionKind == kProjUtm) m_threeDegree->setEnabled(false);
  if (m_projectionKind == -1) m_zoneNumberEdit->setEnabled(false);
  // setChecked emits no clicked signal, so OnZoneWidth does not run and the id has to be set by
  // hand beside it.
  m_sixDegree->setChecked(true);
  m_zoneWidthChoice = kIdSixDegree;
  if (m_zoneMode) {
    m_zoneModeBox->setChecked(true);
    m_longitudeEdit->setEnabled(false);
  }
}

void CSolveZoneDlg::OnZoneWidth(int buttonId) {
  // Takes in what has been typed so far; without it, the UpdateData(false) below would put older
  // values over it.
  UpdateData(true);
  m_zoneWidthChoice = buttonId;
  UpdateData(false);
}

void CSolveZoneDlg::OnZoneMode() {
  // The click has already changed the box, so the flip brings the member to the same state: from 1
  // it goes to 0, and the unchecked box reads as 0 too.
  m_zoneMode = !m_zoneMode;
  UpdateData(true);
  enableForMode();
  UpdateData(false);
}

// Leaves exactly one of the two fields open: the zone number in zone mode, the longitude
// otherwise.
void CSolveZoneDlg::enableForMode() {
  if (m_zoneMode) m_zoneModeBox->setChecked(true);
  m_zoneNumberEdit->setEnabled(m_zoneMode != 0);
  m_longitudeEdit->setEnabled(m_zoneMode == 0);
}

void CSolveZoneDlg::OnOK() {
  // A field that failed keeps the dialog open as it is: going on would show the
  // previous members again and close the dialog with them.
  if (!UpdateData(true)) return;
  const ZoneWidth width =
      m_zoneWidthChoice == kIdThreeDegree ? ZoneWidth::threeDegree : ZoneWidth::sixDegree;
  if (m_zoneMode) {
    m_centralMeridian = zoneMeridianFromNumber(m_projectionKind, width, m_zoneNumber);
  } else {
    // The cast needs the combo box entries to stand in the order of LongitudeUnit. Packed 117.30
    // means 117 degrees 30 minutes, or 117.5 degrees. If the lookup below refuses the value, the
    // field still holds the typed text and the next OK reads that afresh, so nothing is converted
    // twice.
    m_longitude = longitudeInDegrees(m_longitude, static_cast<LongitudeUnit>(m_unit));
    const auto meridian = zoneMeridianFromLongitude(m_projectionKind, width, m_longitude);
    if (!meridian) {
      showAppMessage(this, kInputErrorText);
      return;
    }
    m_centralMeridian = *meridian;
  }
  UpdateData(false);
  ExchangeDialog::OnOK();
}

}  // namespace qageocvt::ui
