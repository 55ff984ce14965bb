// CSolveAltDlg: the height control-point calculator (dialog 135). Collects control
// points (position, ellipsoidal height GrdZ, local height AltZ) in a CEditListCtrl,
// converts their positions with its own coordinate system, and computes a
// height-correction grid from them (GridFromControlPoints.h) at the spacing of the
// two "Dis" boxes. The height-grid dialog reads the grid after OK.
//
// There is no Cancel button: closing the window otherwise cancels. Exchange order:
// 13034 (DisX), 13035 (DisY), both within 0.000001 to 9999999. "Calculator" checks
// that range first and does not compute with a rejected spacing.
#pragma once

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>

#include "ui/ExchangeDialog.h"
#include "ui/HeightPointCells.h"

class QLineEdit;

namespace qageocvt::ui {

class CEditListCtrl;

class CSolveAltDlg : public ExchangeDialog {
  Q_OBJECT

 public:
  static constexpr int kIdd = 135;
  static constexpr int kIdLoad = 13001;
  static constexpr int kIdSave = 13002;
  static constexpr int kIdCoordSys = 13005;
  static constexpr int kIdAppend = 13007;
  static constexpr int kIdRemove = 13008;
  static constexpr int kIdDmsToDegree = 13014;
  static constexpr int kIdCalculator = 13017;
  static constexpr int kIdDisX = 13034;
  static constexpr int kIdDisY = 13035;

  explicit CSolveAltDlg(QWidget* parent = nullptr);
  ~CSolveAltDlg() override;

  // The grid of the last successful "Calculator"; empty before one.
  CQaAltCvt& result() { return m_result; }

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void OnOK() override;

 private:
  void OnLoad();
  void OnSave();
  void OnCalculator();
  void OnEndLabelEdit(int row, int column, const QString& text);

  HeightPointTable table() const;
  void showTable(const HeightPointTable& rows);
  // Every column right-aligned, rows added by the list itself included.
  void alignRows();

  CQaAltCvt m_result;
  CQaGeoCvt m_coordSys;
  double m_disX = 0.001;
  double m_disY = 0.001;

  CEditListCtrl* m_list;
  QLineEdit* m_disXEdit;
  QLineEdit* m_disYEdit;
};

}  // namespace qageocvt::ui
