#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QString>
#include <QWidget>

#include "ui/DialogSeam.h"

namespace qageocvt::ui {

namespace {
constexpr const char* kErrorCaption = "Error";
}  // namespace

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
