// geocvt-dialogs: a minimal host of the library's coordinate-system dialog. It opens
// the dialog on a converter (loaded from a .gcd file when one is given), and prints
// the parameter set that the converter holds afterwards, angles in degrees.
//
//   geocvt-dialogs [FILE.gcd] [--screenshot PNG] [--chooser-screenshot PNG]
//
// With --screenshot the dialog is saved as an image as soon as it shows and then
// cancelled, which is how the pictures of the README are made (under xvfb-run);
// --chooser-screenshot presses "Load From File.." first and saves the file chooser.
#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include <qageocvt/QaGeoCvt64.h>

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr int kUsageOrFileError = 2;

void printParameters(const CQaGeoCvt& cvt) {
  int ellipsoid = 0, projection = 0, elevationId = 0;
  double a = 0, b = 0, lat = 0, lon = 0, fe = 0, fn = 0, scale = 0;
  char heightAdjustment[CQaGeoCvt::kTextCapacity] = {};
  cvt.Get_Cvt_Par(&ellipsoid, &projection, &a, &b, &lat, &lon, &fe, &fn, &scale, &elevationId,
                  heightAdjustment);
  std::printf("Ellipsoid=%d\nProjectid=%d\nEllipsoA=%.15g\nEllipsoB=%.15g\n", ellipsoid, projection,
              a, b);
  std::printf("ProjectOriLat=%.12g (deg)\nProjectCenMeri=%.12g (deg)\n", lat * kRadToDeg,
              lon * kRadToDeg);
  std::printf("ProjectFalseEas=%.15g\nProjectFalseNor=%.15g\nProjectScale=%.15g\n", fe, fn, scale);
  std::printf("Elevationid=%d\nElevationHeiAdj=%s\nFile=%s\n", elevationId, heightAdjustment,
              cvt.GetFilePN());
}

// Saves the modal dialog that is showing and cancels it.
void grabModalDialog(const QString& path) {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog) {
    std::fprintf(stderr, "geocvt-dialogs: no dialog to grab\n");
    return;
  }
  if (!dialog->grab().save(path))
    std::fprintf(stderr, "geocvt-dialogs: cannot write %s\n", path.toLocal8Bit().constData());
  QMetaObject::invokeMethod(dialog, "reject");
}

// How often the chooser is looked for, and how long its folder listing is given
// to fill before the picture is taken.
constexpr int kChooserPollMs = 50;
constexpr int kChooserSettleMs = 700;
constexpr const char* kLoadButton = "13001";

// Presses "Load From File.." of the modal dialog that is showing, saves the file
// chooser that opens, and cancels both.
void grabFileChooser(const QString& path) {
  QWidget* dialog = QApplication::activeModalWidget();
  auto* load = dialog ? dialog->findChild<QPushButton*>(kLoadButton) : nullptr;
  if (!load) {
    std::fprintf(stderr, "geocvt-dialogs: no dialog with a Load button to press\n");
    return;
  }
  auto* poll = new QTimer(dialog);
  QObject::connect(poll, &QTimer::timeout, dialog, [=] {
    auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!chooser || !chooser->isVisible()) return;
    poll->stop();
    QTimer::singleShot(kChooserSettleMs, chooser, [=] {
      if (!chooser->grab().save(path))
        std::fprintf(stderr, "geocvt-dialogs: cannot write %s\n", path.toLocal8Bit().constData());
      chooser->reject();
      QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
    });
  });
  poll->start(kChooserPollMs);
  QMetaObject::invokeMethod(load, "click", Qt::QueuedConnection);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  CLI::App app{"geocvt-dialogs: opens the coordinate-system dialog and prints the result"};
  std::string file;
  std::string screenshot;
  std::string chooserScreenshot;
  app.add_option("file", file, "coordinate-system file (.gcd) to start from")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", screenshot, "save the dialog as an image and cancel it");
  app.add_option("--chooser-screenshot", chooserScreenshot,
                 "press Load From File.., save the file chooser as an image and cancel both");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : kUsageOrFileError;
  }

  CQaGeoCvt cvt;
  if (!file.empty() && !cvt.Load4File(file.c_str())) {
    std::fprintf(stderr, "geocvt-dialogs: %s is not a coordinate-system file\n", file.c_str());
    return kUsageOrFileError;
  }
  if (!screenshot.empty()) {
    QTimer::singleShot(0, [&] { grabModalDialog(QString::fromStdString(screenshot)); });
  } else if (!chooserScreenshot.empty()) {
    QTimer::singleShot(0, [&] { grabFileChooser(QString::fromStdString(chooserScreenshot)); });
  }
  const int result = cvt.Set_Cvt_Par_ByGUI();
  std::printf("Set_Cvt_Par_ByGUI=%d\n", result);
  printParameters(cvt);
  return 0;
}
