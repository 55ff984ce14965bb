// CGeoAltDlg: the height-grid dialog (dialog 13001). Shows the parameters and first
// values of a height-correction grid with a picture of it, names the GeoID file
// that carries the result to the host, and loads, saves or computes (through the
// calculator CSolveAltDlg) a working grid of its own. OK writes a working grid
// that was loaded or computed into the named file, for the host to load; when
// that write fails the dialog says so and stays open.
//
// The six parameter boxes only display the grid last loaded or computed (editable
// in English, read-only in Chinese); what is typed there builds no grid.
// Exchange order: 13020 to 13025.
#pragma once

#include <string>

#include <qageocvt/QaAltCvt.h>

#include "ui/DialogSeam.h"
#include "ui/ExchangeDialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace qageocvt::ui {

class GridPreview;

class CGeoAltDlg : public ExchangeDialog {
  Q_OBJECT

 public:
  static constexpr int kIdd = 13001;
  static constexpr int kIdLoad = 13001;
  static constexpr int kIdSave = 13002;
  static constexpr int kIdCalcByGcps = 13003;
  static constexpr int kIdLon0 = 13020;
  static constexpr int kIdLat0 = 13021;
  static constexpr int kIdDLon = 13022;
  static constexpr int kIdDLat = 13023;
  static constexpr int kIdNLon = 13024;
  static constexpr int kIdNLat = 13025;
  static constexpr int kIdValues = 13026;
  static constexpr int kIdFile = 13027;
  static constexpr int kIdBrowse = 13028;
  static constexpr int kIdPicture = 13029;
  // At most this many values are shown in the values box.
  static constexpr int kMaxShownValues = 625;

  explicit CGeoAltDlg(QWidget* parent = nullptr);
  ~CGeoAltDlg() override;

  // The host's grid (parameters, first values, picture) and file path.
  void readFrom(CQaAltCvt& host);
  const std::string& filePath() const { return m_filePath; }
  bool changed() const { return m_changed; }

 protected:
  void DoDataExchange(DataExchange& dx) override;
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void OnBrowse();
  void OnLoad();
  void OnSave();
  void OnCalcByGcps();
  // Parameters, values text and picture from a grid.
  void takeGrid(CQaAltCvt& grid);
  void showValues(const float* values);
  bool chooseGeoidFile(FileChooserMode mode, const QString& title, std::string& path);

  CQaAltCvt m_working;
  std::string m_filePath;
  bool m_changed = false;
  double m_lon0 = 0;
  double m_lat0 = 0;
  double m_dLon = 0.1;
  double m_dLat = 0.1;
  int m_nLon = 1;
  int m_nLat = 1;

  QLineEdit* m_lon0Edit;
  QLineEdit* m_lat0Edit;
  QLineEdit* m_dLonEdit;
  QLineEdit* m_dLatEdit;
  QLineEdit* m_nLonEdit;
  QLineEdit* m_nLatEdit;
  QPlainTextEdit* m_values;
  QLineEdit* m_fileEdit;
  GridPreview* m_picture;
};

}  // namespace qageocvt::ui
