// Moves values between a dialog's members and its controls with the rules of the
// classic dialog data exchange.
//
// Showing (saveAndValidate false) writes every member into its control. Reading
// (true) goes through the fields in the dialog's exchange order; a field that does
// not parse (see NumberText.h) or breaks its range check shows the toolkit's
// prompt, gets the focus with its text selected, and stops the exchange: fields
// before it have taken their new values, that field and the rest keep theirs.
#pragma once

#include <span>

class QAbstractButton;
class QString;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace qageocvt::ui {

class DataExchange {
 public:
  DataExchange(QWidget* dialog, bool saveAndValidate);

  bool saveAndValidate() const { return m_save; }
  bool failed() const { return m_failed; }

  void text(QLineEdit* field, double& value);
  void text(QLineEdit* field, int& value);
  void text(QLineEdit* field, double& value, double minimum, double maximum);
  void text(QLineEdit* field, int& value, int minimum, int maximum);
  // Selection index of a list, -1 for none.
  void comboIndex(QComboBox* list, int& index);
  // Index of the checked button of a group, -1 for none.
  void radioGroup(std::span<QAbstractButton* const> buttons, int& index);
  // 1 checked, 0 not.
  void check(QCheckBox* box, int& value);

 private:
  bool active() const { return !m_failed; }
  void fail(QLineEdit* field, const QString& prompt);

  QWidget* m_dialog;
  bool m_save;
  bool m_failed = false;
};

}  // namespace qageocvt::ui
