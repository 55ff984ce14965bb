// The seam of the running program: QDialog::exec, QMessageBox and QFileDialog.
#pragma once

#include "ui/DialogSeam.h"

namespace qageocvt::ui {

class QtDialogSeam final : public DialogSeam {
 public:
  int runModal(QDialog& dialog) override;
  void showMessage(const MessageRequest& request) override;
  std::optional<std::string> chooseFile(const FileChooserRequest& request) override;
};

// The chooser's filter in Qt's form: "Gcd File(*.gcd) (*.gcd);;All File(*.*) (*)".
// "*.*" matches every file, as it does in the filters' original form.
std::string qtNameFilters(const std::string& windowsFilter);

}  // namespace qageocvt::ui
