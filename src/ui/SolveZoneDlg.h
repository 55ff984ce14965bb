// CSolveZoneDlg: the zone central-meridian calculator (dialog 132). Computes the
// central meridian, in degrees, of a Gauss-Kruger or UTM zone from a zone number
// or from a longitude inside the zone (ZoneMeridian.h); the opener gives the
// projection kind and reads the result after OK.
//
// Exchange order: 1034 (zone number, 0 to 360), 1038 (zone mode), 1035 (longitude,
// -180 to 180 as typed), 13018 (unit: degrees, radians, packed d.mmss).
#pragma once

#include "ui/ExchangeDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace qageocvt::ui {

class CSolveZoneDlg : public ExchangeDialog {
  Q_OBJECT

 public:
  static constexpr int kIdd = 132;
  static constexpr int kIdZoneNumber = 1034;
  static constexpr int kIdLongitude = 1035;
  static constexpr int kIdThreeDegree = 1036;
  static constexpr int kIdSixDegree = 1037;
  static constexpr int kIdZoneMode = 1038;
  static constexpr int kIdUnit = 13018;

  explicit CSolveZoneDlg(QWidget* parent = nullptr);

  void setProjectionKind(int kind) { m_projectionKind = kind; }
  // Degrees; meaningful after DoModal gave kIdOk.
  double centralMeridian() const { return m_centralMeridian; }

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void OnZoneWidth(int buttonId);
  void OnZoneMode();
  void enableForMode();

  int m_projectionKind = -1;
  int m_zoneWidthChoice = kIdSixDegree;
  double m_centralMeridian = 0;
  int m_zoneNumber = 1;
  int m_zoneMode = 1;
  double m_longitude = 0;
  int m_unit = 0;

  QCheckBox* m_zoneModeBox;
  QRadioButton* m_threeDegree;
  QRadioButton* m_sixDegree;
  QLineEdit* m_zoneNumberEdit;
  QLineEdit* m_longitudeEdit;
  QComboBox* m_unitList;
};

}  // namespace qageocvt::ui
