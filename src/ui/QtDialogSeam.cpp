/*
 * Carries out dialog requests with real Qt windows: it runs a dialog, shows a message, or asks for
 * a file. makeFileChooser translates a request into a configured QFileDialog, using qtNameFilters
 * for the filter text, and chooseFile shows it and returns the first chosen path, or nullopt when
 * there is none.
 */
#include "ui/QtDialogSeam.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace qageocvt::ui {

int QtDialogSeam::runModal(QDialog& dialog) {
  return dialog.exec();
}

void QtDialogSeam::showMessage(const MessageRequest& request) {
  QMessageBox box(request.icon == MessageIcon::warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                  QString::fromStdString(request.caption), QString::fromStdString(request.text),
                  QMessageBox::Ok, request.owner);
  box.exec();
}

std::unique_ptr<QFileDialog> makeFileChooser(const FileChooserRequest& request) {
  // Given to the constructor, a folder that names a file would propose that name.
  // One that is no folder (a bare file name) leaves Qt's default folder.
  auto chooser =
      std::make_unique<QFileDialog>(request.owner, QString::fromStdString(request.title));
  const QString folder = QString::fromStdString(request.initialFolder);
  if (QFileInfo(folder).isDir()) chooser->setDirectory(folder);
  chooser->setOption(QFileDialog::HideNameFilterDetails, true);
  chooser->setNameFilters(QString::fromStdString(qtNameFilters(request.filter)).split(";;"));
  chooser->setAcceptMode(request.mode == FileChooserMode::save ? QFileDialog::AcceptSave
                                                               : QFileDialog::AcceptOpen);
  // AnyFile accepts names that do not exist yet, in open mode as well as in save mode.
  chooser->setFileMode(QFileDialog::AnyFile);
  chooser->setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  chooser->setOption(QFileDialog::ReadOnly, false);
  // The Qt option is the negative of the request's flag, hence the inversion.
  chooser->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  if (!request.proposedName.empty())
    chooser->selectFile(QString::fromStdString(request.proposedName));
  return chooser;
}

std::optional<std::string> QtDialogSeam::chooseFile(const FileChooserRequest& request) {
  // The pointer deletes the chooser on return, so choosers do not pile up under the owner window.
  const std::unique_ptr<QFileDialog> chooser = makeFileChooser(request);
  if (chooser->exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = chooser->selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.front().toStdString();
}

// Takes name and pattern parts in pairs. The closing "||" leaves empty parts at the end, and the
// loop stops at the first empty name.
std::string qtNameFilters(const std::string& windowsFilter) {
  const QStringList parts = QString::fromStdString(windowsFilter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;
    QString patterns = parts[i + 1];
    // Qt separates patterns by spaces, so "*.gcp;*.ctl" becomes "*.gcp *.ctl".
    patterns.replace(';', ' ');
    patterns.replace("*.*", "*");
    filters << parts[i] + " (" + patterns + ")";
  }
  return filters.join(";;").toStdString();
}

}  // namespace qageocvt::ui
