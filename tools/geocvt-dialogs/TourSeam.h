// The dialog seam of geocvt-dialogs when it walks the dialogs by itself (for
// pictures and checks): every modal dialog runs a script queued for it, which acts
// on the widgets as a person would and ends the dialog; file choosers take queued
// answers, one of which may be to take a picture of the real chooser. Nothing
// waits on a timer: each script runs as soon as its dialog shows.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/DialogSeam.h"

class QWidget;

namespace geocvt_dialogs {

class TourSeam final : public qageocvt::ui::DialogSeam {
 public:
  using Script = std::function<void(QDialog&)>;

  TourSeam();
  TourSeam(const TourSeam&) = delete;
  TourSeam& operator=(const TourSeam&) = delete;
  ~TourSeam() override;

  // The next dialog to open must have this object name (its resource id).
  void onModal(std::string dialogId, Script script);
  // The next file chooser answers with this path.
  void answerFile(const std::string& path);
  // The next file chooser is shown for real, saved as a picture and cancelled.
  void pictureOfChooser(const std::string& png);

  int runModal(QDialog& dialog) override;
  void showMessage(const qageocvt::ui::MessageRequest& request) override;
  std::optional<std::string> chooseFile(const qageocvt::ui::FileChooserRequest& request) override;

  // What went against the tour: a dialog or chooser that was not expected, a
  // script that left its dialog open, a picture not written, steps left over.
  std::vector<std::string> problems() const;

 private:
  struct Modal {
    std::string dialogId;
    Script script;
  };
  struct FileAnswer {
    std::string path;
    bool picture = false;  // path is then the picture's
  };

  std::deque<Modal> m_modals;
  std::deque<FileAnswer> m_files;
  std::vector<std::string> m_problems;
};

// Saves the widget as it looks now (pending layouts done first); false, with a
// note among the problems, when the file cannot be written.
bool savePicture(QWidget& widget, const std::string& png, std::vector<std::string>& problems);

}  // namespace geocvt_dialogs
