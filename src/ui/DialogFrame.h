// The frame around every Set_Cvt_Par_ByGUI call.
//
// Entering it makes the library's application object and texts current: the
// host's QApplication when one runs on the calling thread, else the library's own,
// created at the first call and kept for the life of the process. The library's
// translation is installed for the call and removed again when the frame ends.
// The dialog's owner is the window that has the keyboard focus at the call.
//
// No dialog can be shown (ready() false, with one diagnostic line) when the host's
// application object is not a QApplication, when the call comes from a thread other
// than the application's, when the library would have to create its application
// on a thread other than the process's main thread, or when no display can be
// reached (the platform from QT_QPA_PLATFORM, else X11 through DISPLAY or Wayland
// through WAYLAND_DISPLAY).
#pragma once

#include <memory>

#include "ui/UiLanguage.h"

class QWidget;

namespace qageocvt::ui {

class DialogFrame {
 public:
  DialogFrame();
  DialogFrame(const DialogFrame&) = delete;
  DialogFrame& operator=(const DialogFrame&) = delete;
  ~DialogFrame();

  bool ready() const { return m_ready; }
  QWidget* owner() const { return m_owner; }

 private:
  bool m_ready = false;
  QWidget* m_owner = nullptr;
  std::unique_ptr<TranslationScope> m_translation;
};

}  // namespace qageocvt::ui
