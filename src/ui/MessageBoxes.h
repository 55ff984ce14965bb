// The message boxes of the dialogs, shown through the dialog seam.
//
// The "Error" box (one OK button) is for a parameter file that cannot be read; its
// owner is the dialog that opened the file chooser (when the box comes, the focus
// has not yet come back from the chooser); the application message box (captioned
// with the module name, warning icon, OK) for input that a dialog rejects.
#pragma once

#include <string>

class QWidget;

namespace qageocvt::ui {

// The library's module name: the application message box's caption and the name
// of its private profile.
inline constexpr const char* kModuleName = "QaGeoCvt64";

// Both languages in one text, whatever the user interface language.
inline constexpr const char* kInvalidGcdFileText =
    "Invalidate GCD file.\n\n不是有效的GCD文件格式。";

// The "Error" box of a save whose file could not be written; both languages.
inline constexpr const char* kSaveFailedText = "The file could not be written.\n\n文件无法写入。";

// The top-level window of the widget with the keyboard focus, or null.
QWidget* focusWindow();

void showErrorBox(QWidget* owner, const std::string& text);
void showAppMessage(QWidget* owner, const std::string& text);

}  // namespace qageocvt::ui
