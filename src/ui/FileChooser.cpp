/*
 * Links a setting dialog's path text to a file picked by the user. The text is cut into folder and
 * name for a request, the dialog seam answers with a path or with nothing, and only an answer that
 * fits is written back. The load variant runs the same steps and then probes the file that was
 * chosen.
 */
#include "ui/FileChooser.h"

#include <QCoreApplication>

#include "platform/FileIo.h"
#include "ui/MessageBoxes.h"

namespace qageocvt::ui {

bool isGcdFile(const std::string& path) {
  return firstNonBlankIs(path.c_str(), '[');
}

FileChooserRequest prepareFileChooser(std::string_view pathText) {
  // The cut to 255 bytes comes before the split, so a separator beyond that point does not count.
  const std::string buffer(pathText.substr(0, kPathCapacity - 1));
  FileChooserRequest request;
  const std::size_t separator = lastSeparator(buffer);
  if (separator == std::string::npos) {
    request.initialFolder = buffer;
  } else {
    // For "C:\data\a.gcd" the separator is at index 7: the name is "a.gcd", the folder "C:\data".
    request.proposedName = buffer.substr(separator + 1);
    request.initialFolder = buffer.substr(0, separator);
  }
  return request;
}

bool chooseParameterFile(QWidget* owner, FileChooserMode mode, const std::string& title,
                         const char* defaultExtension, const char* filter, std::string& pathText) {
  FileChooserRequest request = prepareFileChooser(pathText);
  request.owner = owner;
  request.mode = mode;
  request.title = title;
  request.defaultExtension = defaultExtension;
  request.filter = filter;
  const std::optional<std::string> chosen = dialogSeam().chooseFile(request);
  if (!chosen) return false;
  if (chosen->size() >= kPathCapacity) {
    showAppMessage(owner, QCoreApplication::translate("FileChooser",
                                                      "The path of the chosen file is longer "
                                                      "than 255 bytes; choose a shorter one.")
                              .toStdString());
    return false;
  }
  pathText = *chosen;
  return true;
}

bool chooseGcdFileToLoad(QWidget* owner, const std::string& title, std::string& pathText) {
  if (!chooseParameterFile(owner, FileChooserMode::open, title, kGcdExtension, kGcdFilter,
                           pathText))
    return false;
  // From here on pathText holds the new path, so a failed probe differs from a cancelled chooser,
  // which leaves the old one.
  if (isGcdFile(pathText)) return true;
  showErrorBox(owner, kInvalidGcdFileText);
  return false;
}

}  // namespace qageocvt::ui
