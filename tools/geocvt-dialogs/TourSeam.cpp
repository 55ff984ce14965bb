/*
 * Stands in for the user while the program walks its dialogs. Steps are queued first, dialogs and
 * file choosers in separate queues, and each request from the dialog code then takes the front
 * step of its queue. A request that does not fit is answered as cancelled and noted, so the tour
 * goes on. problems() joins these notes with the steps still queued, and so is meaningful once the
 * tour is over.
 */
#include "TourSeam.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

#include "ui/QtDialogSeam.h"

namespace geocvt_dialogs {
namespace {

// How long a file chooser is given to list its folder before its picture is taken
// regardless: a bound on a wait that ends as soon as the listing is done.
constexpr int kFolderListingLimitMs = 5000;

// Runs the event loop until the chooser's model reports its folder listed, or the
// limit has passed.
void waitForFolderListing(QFileDialog& chooser) {
  // A chooser without this model, such as a native one, offers nothing to wait for.
  auto* model = chooser.findChild<QFileSystemModel*>();
  if (!model) return;
  QEventLoop loop;
  const QString folder = chooser.directory().absolutePath();
  // The model may report other folders as well, so just the chooser's own folder ends the wait.
  QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, [&](const QString& path) {
    if (path == folder) loop.quit();
  });
  // With the loop as context, the timer cannot fire into it after an early end has destroyed it.
  QTimer::singleShot(kFolderListingLimitMs, &loop, &QEventLoop::quit);
  loop.exec();
  // The model sorts the listing once it is back in the event loop.
  QCoreApplication::processEvents();
}

}  // namespace

TourSeam::TourSeam() {
  qageocvt::ui::setDialogSeam(this);
}

TourSeam::~TourSeam() {
  // Unregisters the seam so that no pointer to a destroyed object stays behind.
  qageocvt::ui::setDialogSeam(nullptr);
}

void TourSeam::onModal(std::string dialogId, Script script) {
  m_modals.push_back({std::move(dialogId), std::move(script)});
}

void TourSeam::answerFile(const std::string& path) {
  // Made absolute when queued, so a later change of the working directory does not alter the
  // answer.
  m_files.push_back({QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString()});
}

void TourSeam::pictureOfChooser(const std::string& png) {
  m_files.push_back({png, true});
}

int TourSeam::runModal(QDialog& dialog) {
  const std::string id = dialog.objectName().toStdString();
  // On a mismatch the queued step stays in front, so the dialog it was meant for can still find
  // it.
  if (m_modals.empty() || m_modals.front().dialogId != id) {
    m_problems.push_back(
        "dialog " + id + " (" + dialog.windowTitle().toStdString() + ") opened where " +
        (m_modals.empty() ? "none" : "dialog " + m_modals.front().dialogId) + " was expected");
    return QDialog::Rejected;
  }
  // Taken off the queue before it runs, because a script may open another dialog, which needs the
  // next step in front.
  const Script script = std::move(m_modals.front().script);
  m_modals.pop_front();
  // A dialog that is closed without being accepted then counts as cancelled.
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  script(dialog);
  if (dialog.isVisible()) {
    m_problems.push_back("dialog " + id + " was left open");
    dialog.reject();
  }
  return dialog.result();
}

void TourSeam::showMessage(const qageocvt::ui::MessageRequest& request) {
  // Messages are printed and do not count as problems.
  std::fprintf(stderr, "geocvt-dialogs: message \"%s\": %s\n", request.caption.c_str(),
               request.text.c_str());
}

std::optional<std::string> TourSeam::chooseFile(const qageocvt::ui::FileChooserRequest& request) {
  if (m_files.empty()) {
    m_problems.push_back("a file chooser (" + request.title + ") opened without an answer");
    return std::nullopt;
  }
  const FileAnswer answer = m_files.front();
  m_files.pop_front();
  if (!answer.picture) return answer.path;
  const std::unique_ptr<QFileDialog> chooser = qageocvt::ui::makeFileChooser(request);
  chooser->show();
  waitForFolderListing(*chooser);
  savePicture(*chooser, answer.path, m_problems);
  chooser->reject();
  // A pictured chooser reports a cancel to its caller, since its path names the picture and not a
  // chosen file.
  return std::nullopt;
}

std::vector<std::string> TourSeam::problems() const {
  // Works on a copy, so leftover steps are not recorded for good and repeated calls do not double
  // them.
  std::vector<std::string> all = m_problems;
  for (const Modal& modal : m_modals) all.push_back("dialog " + modal.dialogId + " never opened");
  if (!m_files.empty())
    all.push_back(std::to_string(m_files.size()) + " file chooser(s) never opened");
  return all;
}

bool savePicture(QWidget& widget, const std::string& png, std::vector<std::string>& problems) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (widget.grab().save(QString::fromStdString(png))) return true;
  problems.push_back("cannot write " + png);
  return false;
}

}  // namespace geocvt_dialogs
