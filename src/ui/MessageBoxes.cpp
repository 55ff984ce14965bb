/*
 * Composes message texts and passes them, with owner, caption and icon, to the dialog seam, which
 * does the showing. Texts are UTF-8 throughout.
 */
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include "ui/DialogSeam.h"

namespace qageocvt::ui {

namespace {
constexpr const char* kErrorCaption = "Error";
}  // namespace

std::string skippedLinesText(const std::vector<long>& lines) {
  if (lines.empty()) return {};
  std::string numbers;
  for (const long line : lines) numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
  const bool one = lines.size() == 1;
  return (one ? "Line " : "Lines ") + numbers + " of the file " + (one ? "holds" : "hold") +
         " more than 255 characters and " + (one ? "was" : "were") + " skipped.\n\n文件第 " +
         numbers + " 行超过255个字符，未读入。";
}

// One arg call fills every "%1" of the text, and a "%1" inside the path itself is not replaced
// again.
std::string withPath(const char* text, const std::string& path) {
  return QString::fromUtf8(text).arg(QString::fromStdString(path)).toStdString();
}

QWidget* focusWindow() {
  QWidget* focus = QApplication::focusWidget();
  return focus ? focus->window() : nullptr;
}

void showErrorBox(QWidget* owner, const std::string& text) {
  dialogSeam().showMessage({owner, kErrorCaption, text, MessageIcon::none});
}

void showAppMessage(QWidget* owner, const std::string& text) {
  dialogSeam().showMessage({owner, kModuleName, text, MessageIcon::warning});
}

}  // namespace qageocvt::ui
