// geocvt-dialogs: a minimal host of the library's dialogs. It opens the
// coordinate-system dialog on a converter (loaded from a .gcd file when one is
// given), and prints the parameter set that the converter holds afterwards, angles
// in degrees; with "height", the height-grid dialog on a grid (loaded from a GeoID
// file when one is given), and prints the grid's geometry afterwards; with "par7"
// the seven-parameter dialog on a parameter set, and prints it afterwards.
//
//   geocvt-dialogs [FILE.gcd] [--screenshot PNG] [--chooser-screenshot PNG]
//   geocvt-dialogs height [GRID.grd] [--screenshot PNG] [--points FILE
//                         [--calculator-screenshot PNG]]
//   geocvt-dialogs par7 [PARAMS.gcd] [--screenshot PNG]
//                  [--calculator-screenshot PNG --points GCP --src SRC.gcd --dst DST.gcd]
//
// With --screenshot the dialog is saved as an image as soon as it shows and then
// cancelled, which is how the pictures of the README are made (under xvfb-run);
// --chooser-screenshot presses "Load From File.." first and saves the file chooser.
// With --points the height-grid dialog first goes through "Calc By GCPs": the
// calculator loads the points, computes (saved by --calculator-screenshot), and
// closes with OK, so that the picture shows the computed grid.
// --calculator-screenshot opens the control-point calculator, loads the points and
// both systems through its buttons, presses "Calculator", saves the picture and
// closes both dialogs with OK.
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <qageocvt/QaGeoCvt64.h>
#include <qageocvt/QaPar7Cvt.h>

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

void printGrid(CQaAltCvt& grid) {
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  float* values = nullptr;
  grid.Get_Cvt_Par(&lon0, &lat0, &dLon, &dLat, &nLon, &nLat, &values);
  std::printf("Lon0=%.9g\nLat0=%.9g\ndLon=%.9g\ndLat=%.9g\nnLon=%d\nnLat=%d\nFile=%s\n", lon0, lat0,
              dLon, dLat, nLon, nLat, grid.GetFilePN());
}

// Object names of the height dialogs and their buttons.
constexpr const char* kHeightGridDialog = "13001";
constexpr const char* kHeightCalculatorDialog = "135";
constexpr const char* kOkButton = "1";
constexpr const char* kCalcByGcpsButton = "13003";
constexpr const char* kCalculatorButton = "13017";

void press(QWidget* dialog, const char* button, Qt::ConnectionType type) {
  if (auto* target = dialog->findChild<QPushButton*>(button))
    QMetaObject::invokeMethod(target, "click", type);
}

// Walks the height dialogs through "Calc By GCPs" with a points file, taking the
// pictures on the way; each step waits for the window it works on to be the modal
// one.
class HeightTour : public QObject {
 public:
  HeightTour(QString points, QString calculatorPicture, QString picture)
      : m_points(std::move(points)),
        m_calculatorPicture(std::move(calculatorPicture)),
        m_picture(std::move(picture)) {
    connect(&m_poll, &QTimer::timeout, this, [this] { step(); });
    m_poll.start(kChooserPollMs);
  }

 private:
  void step() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    const QString name = modal->objectName();
    switch (m_stage) {
      case 0:
        if (name != kHeightGridDialog) return;
        if (m_points.isEmpty()) {
          m_poll.stop();
          grabModalDialog(m_picture);
          return;
        }
        press(modal, kCalcByGcpsButton, Qt::QueuedConnection);
        break;
      case 1:
        if (name != kHeightCalculatorDialog) return;
        press(modal, kLoadButton, Qt::QueuedConnection);
        break;
      case 2: {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser) {
          if (m_chooserSeen && name == kHeightCalculatorDialog) break;
          return;
        }
        // Until its folder has loaded, the chooser may refuse the name: try
        // again at every poll until it closes.
        chooser->selectFile(m_points);
        QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
        m_chooserSeen = true;
        return;
      }
      case 3:
        if (name != kHeightCalculatorDialog) return;
        press(modal, kCalculatorButton, Qt::DirectConnection);
        if (!m_calculatorPicture.isEmpty() && !modal->grab().save(m_calculatorPicture))
          std::fprintf(stderr, "geocvt-dialogs: cannot write %s\n",
                       m_calculatorPicture.toLocal8Bit().constData());
        press(modal, kOkButton, Qt::QueuedConnection);
        break;
      default:
        // The first sight of the height-grid dialog can come before the
        // calculator's modal loop has returned and its grid been taken.
        if (name != kHeightGridDialog || ++m_sightings < 2) return;
        m_poll.stop();
        if (!m_picture.isEmpty()) {
          grabModalDialog(m_picture);
        } else {
          press(modal, kOkButton, Qt::QueuedConnection);
        }
        return;
    }
    ++m_stage;
  }

  QString m_points;
  QString m_calculatorPicture;
  QString m_picture;
  QTimer m_poll;
  int m_stage = 0;
  bool m_chooserSeen = false;
  int m_sightings = 0;
};

int runHeight(const std::string& file, const std::string& screenshot, const std::string& points,
              const std::string& calculatorScreenshot) {
  CQaAltCvt grid;
  if (!file.empty() && !grid.Load4File(file.c_str())) {
    std::fprintf(stderr, "geocvt-dialogs: %s is not a GeoID file\n", file.c_str());
    return kUsageOrFileError;
  }
  std::unique_ptr<HeightTour> tour;
  if (!screenshot.empty() || !points.empty())
    tour = std::make_unique<HeightTour>(QString::fromStdString(points),
                                        QString::fromStdString(calculatorScreenshot),
                                        QString::fromStdString(screenshot));
  const int result = grid.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr);
  std::printf("Set_Cvt_Par_ByGUI=%d\n", result);
  printGrid(grid);
  return 0;
}

void printParameters(const CQaPar7Cvt& par7) {
  double dx = 0, dy = 0, dz = 0, rx = 0, ry = 0, rz = 0, scale = 0;
  par7.Get_Cvt_Par(&dx, &dy, &dz, &rx, &ry, &rz, &scale);
  std::printf("Dx=%.15g\nDy=%.15g\nDz=%.15g\n", dx, dy, dz);
  std::printf("Rx=%.15g\nRy=%.15g\nRz=%.15g\nScale=%.15g\nFile=%s\n", rx, ry, rz, scale,
              par7.GetFilePN());
}

// A person's way through the dialogs, one step at a time: each step is tried on
// the modal window that shows until it reports that it has acted.
class Walkthrough {
 public:
  using Step = std::function<bool(QWidget& modal)>;

  void add(Step step) { m_steps.push_back(std::move(step)); }
  void start(QObject* owner) {
    auto* poll = new QTimer(owner);
    QObject::connect(poll, &QTimer::timeout, owner, [this, poll] {
      QWidget* modal = QApplication::activeModalWidget();
      if (m_steps.empty()) return poll->stop();
      if (modal && modal->isVisible() && m_steps.front()(*modal)) m_steps.pop_front();
    });
    poll->start(kChooserPollMs);
  }

  // Presses a button of the dialog with the given id.
  void press(const char* dialog, const char* button) {
    add([=](QWidget& modal) {
      if (modal.objectName() != dialog) return false;
      auto* target = modal.findChild<QPushButton*>(button);
      if (!target) return false;
      QMetaObject::invokeMethod(target, "click", Qt::QueuedConnection);
      return true;
    });
  }
  // Chooses a file in the file chooser that shows, again on every poll until the
  // chooser has gone (one that is still filling its folder view can miss it).
  void choose(const std::string& path) {
    auto acted = std::make_shared<bool>(false);
    add([=](QWidget& modal) {
      auto* chooser = qobject_cast<QFileDialog*>(&modal);
      if (!chooser) return *acted;
      *acted = true;
      chooser->selectFile(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
      QMetaObject::invokeMethod(chooser, "accept", Qt::QueuedConnection);
      return false;
    });
  }
  // Saves the dialog with the given id as an image.
  void grab(const char* dialog, const std::string& path) {
    add([=](QWidget& modal) {
      if (modal.objectName() != dialog) return false;
      if (!modal.grab().save(QString::fromStdString(path)))
        std::fprintf(stderr, "geocvt-dialogs: cannot write %s\n", path.c_str());
      return true;
    });
  }

 private:
  std::deque<Step> m_steps;
};

// The dialog ids, as the dialogs name themselves.
constexpr const char* kPar7Dialog = "133";
constexpr const char* kCalculatorDialog = "134";
constexpr const char* kSystemDialog = "130";
constexpr const char* kCalcByGcps = "13003";
constexpr const char* kSetSource = "13005";
constexpr const char* kSetDestination = "13006";
constexpr const char* kCalculate = "13017";

struct CalculatorRun {
  std::string screenshot;
  std::string points;
  std::string source;
  std::string destination;
};

void walkCalculator(Walkthrough& walk, const CalculatorRun& run) {
  walk.press(kPar7Dialog, kCalcByGcps);
  walk.press(kCalculatorDialog, kLoadButton);
  walk.choose(run.points);
  for (const auto& [button, file] :
       {std::pair{kSetSource, run.source}, std::pair{kSetDestination, run.destination}}) {
    walk.press(kCalculatorDialog, button);
    walk.press(kSystemDialog, kLoadButton);
    walk.choose(file);
    walk.press(kSystemDialog, kOkButton);
  }
  walk.press(kCalculatorDialog, kCalculate);
  walk.grab(kCalculatorDialog, run.screenshot);
  walk.press(kCalculatorDialog, kOkButton);
  walk.press(kPar7Dialog, kOkButton);
}

// geocvt-dialogs par7 ...: the seven-parameter dialog.
int runPar7(int argc, char** argv) {
  CLI::App app{"geocvt-dialogs par7: opens the seven-parameter dialog and prints the result"};
  std::string file;
  std::string screenshot;
  CalculatorRun calculator;
  app.add_option("file", file, "seven-parameter file (.gcd) to start from")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", screenshot, "save the dialog as an image and cancel it");
  auto* calculatorShot = app.add_option(
      "--calculator-screenshot", calculator.screenshot,
      "open the calculator with --points, --src and --dst, calculate, save it as an image");
  for (auto [name, target] :
       {std::pair{"--points", &calculator.points}, std::pair{"--src", &calculator.source},
        std::pair{"--dst", &calculator.destination}})
    app.add_option(name, *target, "file for --calculator-screenshot")
        ->check(CLI::ExistingFile)
        ->needs(calculatorShot);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : kUsageOrFileError;
  }

  CQaPar7Cvt parameters;
  if (!file.empty() && !parameters.Load4File(file.c_str())) {
    std::fprintf(stderr, "geocvt-dialogs: %s is not a seven-parameter file\n", file.c_str());
    return kUsageOrFileError;
  }
  Walkthrough walk;
  if (!screenshot.empty()) {
    QTimer::singleShot(0, [&] { grabModalDialog(QString::fromStdString(screenshot)); });
  } else if (!calculator.screenshot.empty()) {
    if (calculator.points.empty() || calculator.source.empty() || calculator.destination.empty()) {
      std::fprintf(stderr,
                   "geocvt-dialogs: --calculator-screenshot needs --points, --src and --dst\n");
      return kUsageOrFileError;
    }
    walkCalculator(walk, calculator);
    walk.start(QApplication::instance());
  }
  const int result = parameters.Set_Cvt_Par_ByGUI();
  std::printf("Set_Cvt_Par_ByGUI=%d\n", result);
  printParameters(parameters);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "par7") return runPar7(argc - 1, argv + 1);
  CLI::App app{"geocvt-dialogs: opens the coordinate-system dialog and prints the result"};
  std::string file;
  std::string screenshot;
  std::string chooserScreenshot;
  app.add_option("file", file, "coordinate-system file (.gcd) to start from")
      ->check(CLI::ExistingFile);
  app.add_option("--screenshot", screenshot, "save the dialog as an image and cancel it");
  app.add_option("--chooser-screenshot", chooserScreenshot,
                 "press Load From File.., save the file chooser as an image and cancel both");
  CLI::App* height =
      app.add_subcommand("height", "open the height-grid dialog and print the grid afterwards");
  std::string grid;
  std::string heightScreenshot;
  std::string points;
  std::string calculatorScreenshot;
  height->add_option("grid", grid, "GeoID file (.grd, .bin) to start from")
      ->check(CLI::ExistingFile);
  height->add_option("--screenshot", heightScreenshot, "save the dialog as an image and cancel it");
  CLI::Option* pointsOption =
      height
          ->add_option("--points", points,
                       "compute a grid from this control-point file with Calc By GCPs first")
          ->check(CLI::ExistingFile);
  height
      ->add_option("--calculator-screenshot", calculatorScreenshot,
                   "save the calculator as an image after it computed")
      ->needs(pointsOption);
  app.footer("geocvt-dialogs par7 --help: the seven-parameter dialog");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : kUsageOrFileError;
  }

  if (*height) return runHeight(grid, heightScreenshot, points, calculatorScreenshot);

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
