// Base of the library's modal dialogs: the classic dialog life cycle on a QDialog.
//
// DoModal runs OnInitDialog (which shows the members in the controls) and then the
// dialog through the dialog seam, and returns kIdOk or kIdCancel. The OK button
// runs OnOK, which reads all fields and ends the dialog only when every field
// parses; Cancel, Escape and the close box end it with kIdCancel. Subclasses list
// their fields in DoDataExchange in the exchange order.
#pragma once

#include <QDialog>

#include "ui/DataExchange.h"

class QPushButton;

namespace qageocvt::ui {

class ExchangeDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kIdOk = 1;
  static constexpr int kIdCancel = 2;

  int DoModal();
  // Reads all fields (true) or shows all members (false); false when a field
  // failed.
  bool UpdateData(bool saveAndValidate = true);

 protected:
  explicit ExchangeDialog(QWidget* parent);

  virtual void DoDataExchange(DataExchange& dx) = 0;
  virtual void OnInitDialog();
  virtual void OnOK();

  // Wires the OK (id 1, default button) and Cancel (id 2) buttons. Like every push
  // button of the dialogs they are auto-default: Enter on a focused button presses
  // that button, Enter anywhere else presses OK.
  void bindStandardButtons(QPushButton* ok, QPushButton* cancel);
};

// The object name that lets tests and tools find a control by its id.
QString controlName(int id);

}  // namespace qageocvt::ui
