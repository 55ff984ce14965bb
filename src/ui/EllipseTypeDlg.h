// CEllipseTypeDlg: the coordinate-system dialog (dialog 130). Edits a converter's
// whole parameter set: ellipsoid, projection kind and its parameters, with the
// zone calculator for the central meridian and loading and saving of .gcd files.
//
// Angles are degrees in the dialog. For the Lambert kind (4) the B field holds the
// flattening (a value above 1 is taken as the semi-minor axis on OK), 1009 the first
// and 1010 the second standard parallel. The hemisphere is not a parameter of its
// own: South is a false northing of exactly 10000000 m.
//
// Exchange order: 1006, 1007, 1005, 1004, 1001, 1008, 1014, 1015, 1016, 1009,
// the ellipsoid radio group, 1010.
#pragma once

#include <array>
#include <string>

#include "ui/ExchangeDialog.h"

class CQaGeoCvt;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace qageocvt::ui {

// The profile section and keys that OK writes.
inline constexpr const char* kProfileSection = "EplsTypeDlg";
inline constexpr const char* kProfileLongitude = "Longitude";
inline constexpr const char* kProfileLatitude = "Latitude";
inline constexpr const char* kProfileEllipsoid = "ElpsType";
inline constexpr const char* kProfileProjection = "ProjType";

class CEllipseTypeDlg : public ExchangeDialog {
  Q_OBJECT

 public:
  static constexpr int kIdd = 130;
  static constexpr int kIdProjection = 1001;
  static constexpr int kIdCentralMeridian = 1004;
  static constexpr int kIdOriginLatitude = 1005;
  static constexpr int kIdFalseEasting = 1006;
  static constexpr int kIdFalseNorthing = 1007;
  static constexpr int kIdHemisphere = 1008;
  static constexpr int kIdScale = 1009;
  static constexpr int kIdSecondParallel = 1010;
  static constexpr int kIdAxisA = 1014;
  static constexpr int kIdAxisB = 1015;
  static constexpr int kIdFlattening = 1016;
  static constexpr int kIdZoneToMeridian = 1033;
  static constexpr int kIdLoad = 13001;
  static constexpr int kIdSave = 13002;
  // The ellipsoid radio group, in EllipsoidKind order.
  static constexpr std::array<int, 5> kIdEllipsoids = {1011, 1012, 1013, 1018, 1000};

  static constexpr int kHemisphereSouth = 0;
  static constexpr int kHemisphereNorth = 1;

  explicit CEllipseTypeDlg(QWidget* parent = nullptr);

  // Values in from a converter (angles converted to degrees, the hemisphere from the
  // false northing, Lambert parallels unpacked) and back after OK. The converter's
  // own ElevationHeiAdj is kept.
  void readFrom(const CQaGeoCvt& converter);
  void writeTo(CQaGeoCvt& converter) const;
  // The parameter-file path: the converter's at the start, then every confirmed
  // choice of a file chooser.
  const std::string& pathText() const { return m_pathText; }

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void OnInitDialog() override;
  void OnOK() override;

 private:
  // The converter's values without its path.
  void takeParameters(const CQaGeoCvt& converter);
  void refresh();
  void OnEllipsoid(int kind);
  void OnProjectionChanged();
  void OnHemisphereChanged();
  void OnZoneToMeridian();
  void OnLoad();
  void OnSave();
  // The ProjectScale that the converter takes: the Lambert parallels packed.
  double packedScale() const;

  std::string m_pathText;
  double m_falseEasting = 0;
  double m_falseNorthing = 0;
  double m_originLatitude = 0;
  double m_centralMeridian = 0;
  int m_projection = -1;
  int m_hemisphere = kHemisphereSouth;
  int m_elevationId = 0;
  double m_axisA = 0;
  double m_axisB = 0;
  double m_flattening = 0;
  double m_scale = 0;
  int m_ellipsoid = -1;
  double m_secondParallel = 0;

  QComboBox* m_projectionList;
  QComboBox* m_hemisphereList;
  QLineEdit* m_falseEastingEdit;
  QLineEdit* m_falseNorthingEdit;
  QLineEdit* m_originLatitudeEdit;
  QLineEdit* m_centralMeridianEdit;
  QLineEdit* m_axisAEdit;
  QLineEdit* m_axisBEdit;
  QLineEdit* m_flatteningEdit;
  QLineEdit* m_scaleEdit;
  QLineEdit* m_secondParallelEdit;
  QPushButton* m_zoneButton;
  std::array<QAbstractButton*, 5> m_ellipsoidButtons{};
};

}  // namespace qageocvt::ui
