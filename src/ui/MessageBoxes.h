// The message boxes of the dialogs, shown through the dialog seam.
//
// The "Error" box (one OK button) is for a parameter file that cannot be read; its
// owner is the dialog that opened the file chooser (when the box comes, the focus
// has not yet come back from the chooser); the application message box (captioned
// with the module name, warning icon, OK) for input that a dialog rejects.
#pragma once

#include <string>
#include <vector>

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

// The "Error" boxes of the height dialogs' writes; "%1" stands for the path.
inline constexpr const char* kGridSaveFailedText =
    "Cannot write the grid to %1: there is no grid, or the file cannot be written.\n\n"
    "无法把格网写入 %1：没有格网，或文件无法写入。";
inline constexpr const char* kGridOkWriteFailedText =
    "Cannot write the grid to %1; the dialog stays open so that another file can be named.\n\n"
    "无法把格网写入 %1；对话框保持打开，可另选文件。";
inline constexpr const char* kPointFileSaveFailedText =
    "Cannot write the file %1.\n\n无法写入文件 %1。";

// The note on the lines of a point file that were skipped for holding text
// beyond 255 characters, by line number; both languages. Empty when none.
std::string skippedLinesText(const std::vector<long>& lines);

// A message text with every "%1" replaced by the path.
std::string withPath(const char* text, const std::string& path);

// The top-level window of the widget with the keyboard focus, or null.
QWidget* focusWindow();

void showErrorBox(QWidget* owner, const std::string& text);
void showAppMessage(QWidget* owner, const std::string& text);

}  // namespace qageocvt::ui
