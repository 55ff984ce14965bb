#include "ui/DialogFrame.h"

#include <unistd.h>

#include <QApplication>
#include <QThread>

#include <clocale>
#include <string>

#include "platform/Diagnostics.h"
#include "ui/DisplayProbe.h"
#include "ui/MessageBoxes.h"

namespace qageocvt::ui {
namespace {

// The library's own application object, for hosts that run none. Created on the
// process's main thread at the first dialog call and kept until the process ends.
class OwnApplication {
 public:
  explicit OwnApplication(const std::string& platform) {
    m_arguments[m_count++] = m_name.data();
    if (!platform.empty()) {
      m_platform = platform;
      m_arguments[m_count++] = m_platformOption.data();
      m_arguments[m_count++] = m_platform.data();
    }
    m_arguments[m_count] = nullptr;
    // QApplication sets the process locale from the environment; the host's number
    // formatting (and the library's own printf-style files) must keep theirs.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    m_application = std::make_unique<QApplication>(m_count, m_arguments);
    std::setlocale(LC_NUMERIC, numeric.c_str());
  }

 private:
  std::string m_name = kModuleName;
  std::string m_platformOption = "-platform";
  std::string m_platform;
  int m_count = 0;
  char* m_arguments[4] = {};
  std::unique_ptr<QApplication> m_application;
};

bool onMainThread() {
  return ::gettid() == ::getpid();
}

// The running application if the dialogs can use it here, else null with the reason.
QApplication* usableApplication(std::string& reason) {
  QCoreApplication* running = QCoreApplication::instance();
  if (!running) {
    if (!onMainThread()) {
      reason = "no QApplication runs, and the library can create one only on the main thread";
      return nullptr;
    }
    const DisplayProbe probe = probeDisplay();
    if (!probe.reachable) {
      reason = probe.reason;
      return nullptr;
    }
    static OwnApplication own(probe.platform);
    return qobject_cast<QApplication*>(QCoreApplication::instance());
  }
  auto* application = qobject_cast<QApplication*>(running);
  if (!application) {
    reason = "the host's application object is not a QApplication";
    return nullptr;
  }
  if (QThread::currentThread() != application->thread()) {
    reason = "dialogs can be shown only on the thread of the QApplication";
    return nullptr;
  }
  return application;
}

}  // namespace

DialogFrame::DialogFrame() {
  std::string reason;
  if (!usableApplication(reason)) {
    diag::write(std::string(kModuleName) + ": no dialog can be shown: " + reason + "\n");
    return;
  }
  m_translation = std::make_unique<TranslationScope>(uiLanguageFromEnvironment());
  m_owner = focusWindow();
  m_ready = true;
}

DialogFrame::~DialogFrame() = default;

}  // namespace qageocvt::ui
