// CPar7Dlg: the seven-parameter setting dialog (dialog 133). Edits the seven
// parameters of a CQaPar7Cvt (metres, radians, Scale as the difference from
// unity), loads and saves them as a parameter file and takes them over from the
// control-point calculator (CSolvePar7Dlg).
//
// Exchange order: Dx, Dy, Dz, Scale, Ry, Rx, Rz.
#pragma once

#include <string>

#include "ui/ExchangeDialog.h"

class CQaPar7Cvt;
class QLineEdit;

namespace qageocvt::ui {

class CPar7Dlg : public ExchangeDialog {
  Q_OBJECT

 public:
  static constexpr int kIdd = 133;
  static constexpr int kIdDx = 1009;
  static constexpr int kIdDy = 1010;
  static constexpr int kIdDz = 1011;
  static constexpr int kIdRx = 1012;
  static constexpr int kIdRy = 1015;
  static constexpr int kIdRz = 1016;
  static constexpr int kIdScale = 1017;
  static constexpr int kIdLoad = 13001;
  static constexpr int kIdSave = 13002;
  static constexpr int kIdCalculator = 13003;

  explicit CPar7Dlg(QWidget* parent = nullptr);

  // The parameters and the path in from an object, and the parameters back.
  void readFrom(const CQaPar7Cvt& parameters);
  void writeTo(CQaPar7Cvt& parameters) const;
  // The object's path at the start, then every confirmed choice of a file chooser.
  const std::string& pathText() const { return m_pathText; }

 protected:
  void DoDataExchange(DataExchange& dx) override;

 private:
  void takeParameters(const CQaPar7Cvt& parameters);
  void OnLoad();
  void OnSave();
  void OnCalculator();

  double m_dx = 0;
  double m_dy = 0;
  double m_dz = 0;
  double m_rx = 0;
  double m_ry = 0;
  double m_rz = 0;
  double m_scale = 0;
  std::string m_pathText;

  QLineEdit* m_dxEdit;
  QLineEdit* m_dyEdit;
  QLineEdit* m_dzEdit;
  QLineEdit* m_rxEdit;
  QLineEdit* m_ryEdit;
  QLineEdit* m_rzEdit;
  QLineEdit* m_scaleEdit;
};

}  // namespace qageocvt::ui
