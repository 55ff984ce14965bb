// The seam of the running program: QDialog::exec, QMessageBox and QFileDialog.
#pragma once

#include <memory>

#include "ui/DialogSeam.h"

class QFileDialog;

namespace qageocvt::ui {

class QtDialogSeam final : public DialogSeam {
 public:
  int runModal(QDialog& dialog) override;
  void showMessage(const MessageRequest& request) override;
  std::optional<std::string> chooseFile(const FileChooserRequest& request) override;
};

// The Qt file dialog of a request, set up and not yet shown. The initial folder is
// only a folder: a name there is never proposed (only proposedName is), and one
// that names no folder leaves Qt's default folder. Both
// choosers return a typed name that does not exist, so that the setting dialog's
// own check answers for it; each filter shows its name once, as written in the
// request ("Gcd File(*.gcd)").
std::unique_ptr<QFileDialog> makeFileChooser(const FileChooserRequest& request);

// The chooser's filter in Qt's form: "Gcd File(*.gcd) (*.gcd);;All File(*.*) (*)".
// "*.*" matches every file, as it does in the filters' original form. The
// chooser hides the appended pattern lists, so only the shown names are seen.
std::string qtNameFilters(const std::string& windowsFilter);

}  // namespace qageocvt::ui
