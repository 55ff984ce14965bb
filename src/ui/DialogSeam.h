// The seam between the dialogs and everything that waits for a person: running a
// dialog modally, message boxes and the file choosers. The dialogs call only this
// interface; the library installs a Qt implementation (QtDialogSeam), and tests
// install a scripted one that answers without a display.
#pragma once

#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace qageocvt::ui {

enum class MessageIcon { none, warning };

struct MessageRequest {
  QWidget* owner = nullptr;
  std::string caption;  // UTF-8
  std::string text;     // UTF-8
  MessageIcon icon = MessageIcon::none;
};

enum class FileChooserMode { open, save };

// What a parameter-file chooser is opened with. Texts are UTF-8.
struct FileChooserRequest {
  QWidget* owner = nullptr;
  FileChooserMode mode = FileChooserMode::open;
  std::string title;
  std::string defaultExtension;  // without the dot
  // Pairs of a shown name and a pattern list, separated and ended by '|', with
  // "||" at the end: "Gcd File(*.gcd)|*.gcd|All File(*.*)|*.*||".
  std::string filter;
  std::string proposedName;   // empty: none
  std::string initialFolder;  // empty: the toolkit's default folder
  bool hideReadOnly = true;
  bool confirmOverwrite = true;
};

class DialogSeam {
 public:
  virtual ~DialogSeam() = default;
  // Runs the dialog modally; QDialog::Accepted or QDialog::Rejected.
  virtual int runModal(QDialog& dialog) = 0;
  // An OK-only message box.
  virtual void showMessage(const MessageRequest& request) = 0;
  // The full path chosen (UTF-8), or nullopt when the person cancelled.
  virtual std::optional<std::string> chooseFile(const FileChooserRequest& request) = 0;
};

// The seam in force: the one installed last, else the Qt one.
DialogSeam& dialogSeam();
// Installs a seam (not owned); null restores the Qt one.
void setDialogSeam(DialogSeam* seam);

}  // namespace qageocvt::ui
