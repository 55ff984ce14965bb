// CSolvePar7Dlg: the seven-parameter control-point calculator (dialog 134). The
// person collects points known in a source and a destination coordinate system,
// sets both systems, and "Calculator" solves the seven parameters that take the
// source's geocentric coordinates into the destination's (calculatePar7); the
// opener reads them with parameters() after OK. There is no Cancel button: the
// close box and Escape end the dialog without OK.
//
// The point list holds cell texts (Par7PointCells.h); the dialog moves them in
// and out of the typed calculation and the point files.
#pragma once

#include <vector>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "ui/ExchangeDialog.h"
#include "ui/Par7PointCells.h"

class QCheckBox;
class QLabel;

namespace qageocvt::ui {

class CEditListCtrl;

class CSolvePar7Dlg : public ExchangeDialog {
  Q_OBJECT

 public:
  // The calculator's two coordinate systems.
  class CQaGeoCvtP7 : public CQaGeoCvt {
   public:
    ~CQaGeoCvtP7() override;
  };

  static constexpr int kIdd = 134;
  static constexpr int kIdLoad = 13001;
  static constexpr int kIdSave = 13002;
  static constexpr int kIdList = 13004;
  static constexpr int kIdSetSource = 13005;
  static constexpr int kIdSetDestination = 13006;
  static constexpr int kIdAppend = 13007;
  static constexpr int kIdRemove = 13008;
  static constexpr int kIdSrcRadToDegree = 13009;
  static constexpr int kIdSourceLine = 13010;
  static constexpr int kIdDestinationLine = 13011;
  static constexpr int kIdParameterLine = 13012;
  static constexpr int kIdDetect = 13013;
  static constexpr int kIdSrcDmsToDegree = 13014;
  static constexpr int kIdDesRadToDegree = 13015;
  static constexpr int kIdDesDmsToDegree = 13016;
  static constexpr int kIdCalculator = 13017;
  static constexpr int kIdSrcSwap = 13018;
  static constexpr int kIdPlanOnly = 13019;
  static constexpr int kIdDesSwap = 13020;

  explicit CSolvePar7Dlg(QWidget* parent = nullptr);

  const CQaPar7Cvt& parameters() const { return m_parameters; }

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void OnInitDialog() override;

 private:
  std::vector<Par7PointRow> rows() const;
  void appendRows(const std::vector<Par7PointRow>& rows);
  void refreshInfoLines();
  // Widens the columns to their texts, never below their opening widths, and a
  // dialog that shows with them, within the screen's available width.
  void fitColumns();
  void swapColumns(int c1, int c2);
  void OnLoad();
  void OnSave();
  void OnSetSystem(CQaGeoCvtP7& system);
  void OnCalculator();
  void OnEndLabelEdit(int row, int column, const QString& text);

  CEditListCtrl* m_list;
  int m_detect = 0;
  int m_planOnly = 1;
  CQaGeoCvtP7 m_source;
  CQaGeoCvtP7 m_destination;
  CQaPar7Cvt m_parameters;

  QCheckBox* m_detectBox;
  QCheckBox* m_planOnlyBox;
  QLabel* m_sourceLine;
  QLabel* m_destinationLine;
  QLabel* m_parameterLine;
};

}  // namespace qageocvt::ui
