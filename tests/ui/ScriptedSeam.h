// A dialog seam for tests: modal dialogs run a queued script instead of waiting
// for a person (the script drives the widgets and must end the dialog), message
// boxes are recorded, and file choosers take queued answers (and, like real ones,
// leave no widget with the keyboard focus). Installed for the life of the object.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/DialogSeam.h"

namespace qageocvt::test {

class ScriptedSeam final : public ui::DialogSeam {
 public:
  using Script = std::function<void(QDialog&)>;

  ScriptedSeam();
  ScriptedSeam(const ScriptedSeam&) = delete;
  ScriptedSeam& operator=(const ScriptedSeam&) = delete;
  ~ScriptedSeam() override;

  void onModal(Script script) { m_scripts.push_back(std::move(script)); }
  // nullopt: the person cancels the chooser.
  void answerFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }

  int runModal(QDialog& dialog) override;
  void showMessage(const ui::MessageRequest& request) override;
  std::optional<std::string> chooseFile(const ui::FileChooserRequest& request) override;

  std::vector<ui::MessageRequest> messages;
  std::vector<ui::FileChooserRequest> fileRequests;
  // What went against the script: a dialog or chooser without an answer, a
  // dialog that the script left open, answers left unused.
  std::vector<std::string> problems() const;

 private:
  std::deque<Script> m_scripts;
  std::deque<std::optional<std::string>> m_files;
  std::vector<std::string> m_problems;
};

}  // namespace qageocvt::test
