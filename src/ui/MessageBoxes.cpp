#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QWidget>

#include "ui/DialogSeam.h"

namespace qageocvt::ui {

namespace {
constexpr const char* kErrorCaption = "Error";
}  // namespace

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
