/*
 * Stands in for the user interface's modal dialogs, message boxes and file choosers while an
 * object of this class exists. Scripts and file answers are used in the order they were queued.
 * Nothing throws or fails here: deviations collect as texts, and a test has to read problems() at
 * its end to notice them.
 */
#include "ScriptedSeam.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace qageocvt::test {

ScriptedSeam::ScriptedSeam() {
  ui::setDialogSeam(this);
}

ScriptedSeam::~ScriptedSeam() {
  ui::setDialogSeam(nullptr);
}

int ScriptedSeam::runModal(QDialog& dialog) {
  if (m_scripts.empty()) {
    m_problems.push_back("a dialog opened without a script: " + dialog.windowTitle().toStdString());
    return QDialog::Rejected;
  }
  Script script = std::move(m_scripts.front());
  // Removed before it runs, because a script may queue another one and open a nested dialog, which
  // then takes the next entry.
  m_scripts.pop_front();
  // A script that closes the dialog without accepting it thus yields Rejected.
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  script(dialog);
  if (dialog.isVisible()) {
    m_problems.push_back("the script left the dialog open: " + dialog.windowTitle().toStdString());
    dialog.reject();
  }
  return dialog.result();
}

void ScriptedSeam::showMessage(const ui::MessageRequest& request) {
  messages.push_back(request);
}

std::optional<std::string> ScriptedSeam::chooseFile(const ui::FileChooserRequest& request) {
  fileRequests.push_back(request);
  // A real chooser takes the keyboard focus, and it is not back yet when the
  // chooser returns.
  if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
  if (m_files.empty()) {
    m_problems.push_back("a file chooser opened without an answer");
    return std::nullopt;
  }
  std::optional<std::string> answer = std::move(m_files.front());
  m_files.pop_front();
  return answer;
}

std::vector<std::string> ScriptedSeam::problems() const {
  std::vector<std::string> all = m_problems;
  if (!m_scripts.empty())
    all.push_back(std::to_string(m_scripts.size()) + " dialog script(s) unused");
  if (!m_files.empty()) all.push_back(std::to_string(m_files.size()) + " file answer(s) unused");
  return all;
}

}  // namespace qageocvt::test
