/*
 * Carries values between dialog members and Qt controls, one control or button group per call, in
 * the direction fixed when the object is built. The exchange methods share one failure flag: each
 * first asks active(), and once fail has set the flag the later calls do nothing. A dialog can
 * therefore list its exchanges in a row and look at failed() once at the end.
 */
#include "ui/DataExchange.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "ui/MessageBoxes.h"
#include "ui/NumberText.h"

namespace qageocvt::ui {
namespace {

QString fromStd(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

DataExchange::DataExchange(QWidget* dialog, bool saveAndValidate)
    : m_dialog(dialog), m_save(saveAndValidate) {}

// Focus and selection come after the message, so the person can type over the rejected text at
// once.
void DataExchange::fail(QLineEdit* field, const QString& prompt) {
  m_failed = true;
  showAppMessage(m_dialog, prompt.toStdString());
  field->setFocus(Qt::OtherFocusReason);
  field->selectAll();
}

void DataExchange::text(QLineEdit* field, double& value) {
  if (!active()) return;
  if (!m_save) {
    field->setText(fromStd(formatFieldDouble(value)));
    return;
  }
  const auto parsed = parseFieldDouble(field->text().toStdString());
  if (!parsed) return fail(field, QCoreApplication::translate("DataExchange", "Enter a number."));
  value = *parsed;
}

void DataExchange::text(QLineEdit* field, int& value) {
  if (!active()) return;
  if (!m_save) {
    field->setText(fromStd(formatFieldInt(value)));
    return;
  }
  const auto parsed = parseFieldInt(field->text().toStdString());
  if (!parsed) return fail(field, QCoreApplication::translate("DataExchange", "Enter an integer."));
  value = *parsed;
}

// When showing, the range is not checked: an out-of-range member appears as it is. When reading,
// both limits are allowed values, and the member is stored only after both tests.
void DataExchange::text(QLineEdit* field, double& value, double minimum, double maximum) {
  if (!active()) return;
  if (!m_save) return text(field, value);
  const auto parsed = parseFieldDouble(field->text().toStdString());
  if (!parsed) return fail(field, QCoreApplication::translate("DataExchange", "Enter a number."));
  if (*parsed < minimum || *parsed > maximum) {
    return fail(field,
                QCoreApplication::translate("DataExchange", "Enter a number between %1 and %2.")
                    .arg(fromStd(formatFieldDouble(minimum)), fromStd(formatFieldDouble(maximum))));
  }
  value = *parsed;
}

void DataExchange::text(QLineEdit* field, int& value, int minimum, int maximum) {
  if (!active()) return;
  if (!m_save) return text(field, value);
  const auto parsed = parseFieldInt(field->text().toStdString());
  if (!parsed) return fail(field, QCoreApplication::translate("DataExchange", "Enter an integer."));
  if (*parsed < minimum || *parsed > maximum) {
    // With limits 1 and 60 the untranslated prompt reads "Enter an integer between 1 and 60."
    return fail(field,
                QCoreApplication::translate("DataExchange", "Enter an integer between %1 and %2.")
                    .arg(minimum)
                    .arg(maximum));
  }
  value = *parsed;
}

// When showing, an index outside the list, such as 5 with 3 entries, selects nothing; the member
// itself is left alone.
void DataExchange::comboIndex(QComboBox* list, int& index) {
  if (!active()) return;
  if (m_save)
    index = list->currentIndex();
  else
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

void DataExchange::radioGroup(std::span<QAbstractButton* const> buttons, int& index) {
  if (!active()) return;
  if (m_save) {
    // Stays -1 if no button is checked; otherwise the first checked one wins.
    index = -1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i]->isChecked()) {
        index = static_cast<int>(i);
        break;
      }
    }
    return;
  }
  // Every button is set, not only the chosen one, so an index of -1 or one past the end leaves the
  // whole group unchecked.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    QAbstractButton* button = buttons[i];
    // An exclusive button cannot be unchecked directly: lift the rule for a moment.
    const bool exclusive = button->autoExclusive();
    button->setAutoExclusive(false);
    button->setChecked(static_cast<int>(i) == index);
    button->setAutoExclusive(exclusive);
  }
}

void DataExchange::check(QCheckBox* box, int& value) {
  if (!active()) return;
  if (m_save)
    value = box->isChecked() ? 1 : 0;
  else
    box->setChecked(value != 0);
}

}  // namespace qageocvt::ui
