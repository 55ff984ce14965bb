// geocvt-dialogs: a minimal host of the library's dialogs. It opens the
// coordinate-system dialog on a converter (loaded from a .gcd file when one is
// given), and prints the parameter set that the converter holds afterwards, angles
// in degrees; with "height", the height-grid dialog on a grid (loaded from a GeoID
// file when one is given), and prints the grid's geometry afterwards; with "par7"
// the seven-parameter dialog on a parameter set, and prints it afterwards.
//
//   geocvt-dialogs [FILE.gcd] [--screenshot PNG] [--chooser-screenshot PNG]
//   geocvt-dialogs --version
//   geocvt-dialogs height [GRID.grd] [--screenshot PNG] [--points FILE
//                         [--calculator-screenshot PNG]]
//   geocvt-dialogs par7 [PARAMS.gcd] [--screenshot PNG]
//                  [--calculator-screenshot PNG --points GCP --src SRC.gcd --dst DST.gcd]
//
// With --screenshot the dialog is saved as an image as soon as it shows and then
// cancelled, which is how the pictures of the README are made
// (scripts/dialog-pictures); --chooser-screenshot presses "Load From File.."
// first and saves the file chooser. With --points the height-grid dialog first
// goes through "Calc By GCPs": the calculator loads the points, computes (saved by
// --calculator-screenshot), and closes with OK; then the height-grid dialog is
// saved (--screenshot) and cancelled, or closed with OK. In par7,
// --calculator-screenshot opens the control-point calculator, loads the points
// and both systems through its buttons, presses "Calculator", saves the picture
// and closes both dialogs with OK.
//
// These walks go through the library's dialog seam: each dialog is acted on as
// soon as it shows, and a file chooser is answered with the file named on the
// command line. Help and argument errors need no display; a dialog without a
// display is refused with a message.
//
// Exit status: 0 when the dialog ran (whatever its result), 2 for a usage or file
// error, 3 when no dialog can be shown, 4 when a walk went otherwise than planned.
#include <QAbstractButton>
#include <QDialog>

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <qageocvt/QaGeoCvt64.h>
#include <qageocvt/QaPar7Cvt.h>

#include "TourSeam.h"
#include "platform/Version.h"
#include "ui/DisplayProbe.h"

namespace {

using geocvt_dialogs::TourSeam;

constexpr double kRadToDeg = 57.29577951308232;
constexpr int kUsageOrFileError = 2;
constexpr int kNoDisplay = 3;
constexpr int kWalkFailed = 4;

// Dialog and control ids, as the dialogs name their widgets.
constexpr const char* kSystemDialog = "130";
constexpr const char* kPar7Dialog = "133";
constexpr const char* kPar7Calculator = "134";
constexpr const char* kHeightCalculator = "135";
constexpr const char* kHeightGridDialog = "13001";
constexpr const char* kOk = "1";
constexpr const char* kLoad = "13001";
constexpr const char* kCalcByGcps = "13003";
constexpr const char* kSetSource = "13005";
constexpr const char* kSetDestination = "13006";
constexpr const char* kCalculator = "13017";

// Presses a button of the dialog as a click does; a missing button is a problem
// of the walk.
void press(QDialog& dialog, const char* button, std::vector<std::string>& problems) {
  if (auto* target = dialog.findChild<QAbstractButton*>(button)) {
    target->click();
  } else {
    problems.push_back("dialog " + dialog.objectName().toStdString() + " has no button " + button);
  }
}

// The walk of one run: the seam with its scripts, and what went wrong in them.
struct Walk {
  TourSeam seam;
  std::vector<std::string> problems;

  // The dialog's picture, then Cancel.
  void pictureThenCancel(const char* dialogId, const std::string& png) {
    seam.onModal(dialogId, [this, png](QDialog& d) {
      geocvt_dialogs::savePicture(d, png, problems);
      d.reject();
    });
  }
  // Loads a coordinate-system file in the coordinate-system dialog and confirms.
  void loadSystem(const std::string& gcd) {
    seam.answerFile(gcd);
    seam.onModal(kSystemDialog, [this](QDialog& d) {
      press(d, kLoad, problems);
      press(d, kOk, problems);
    });
  }
  // 0 when everything went as planned; otherwise says what did not.
  int finish() {
    for (const std::string& p : seam.problems()) problems.push_back(p);
    for (const std::string& p : problems) std::fprintf(stderr, "geocvt-dialogs: %s\n", p.c_str());
    return problems.empty() ? 0 : kWalkFailed;
  }
};

// False, with the reason, when no dialog can be shown here.
bool displayReachable() {
  const qageocvt::ui::DisplayProbe probe = qageocvt::ui::probeDisplay();
  if (!probe.reachable)
    std::fprintf(stderr, "geocvt-dialogs: no dialog can be shown: %s\n", probe.reason.c_str());
  return probe.reachable;
}

int parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int status = app.exit(e);
    return status == 0 ? 0 : kUsageOrFileError;
  }
  return -1;
}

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

void printGrid(CQaAltCvt& grid) {
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  float* values = nullptr;
  grid.Get_Cvt_Par(&lon0, &lat0, &dLon, &dLat, &nLon, &nLat, &values);
  std::printf("Lon0=%.9g\nLat0=%.9g\ndLon=%.9g\ndLat=%.9g\nnLon=%d\nnLat=%d\nFile=%s\n", lon0, lat0,
              dLon, dLat, nLon, nLat, grid.GetFilePN());
}

void printParameters(const CQaPar7Cvt& par7) {
  double dx = 0, dy = 0, dz = 0, rx = 0, ry = 0, rz = 0, scale = 0;
  par7.Get_Cvt_Par(&dx, &dy, &dz, &rx, &ry, &rz, &scale);
  std::printf("Dx=%.15g\nDy=%.15g\nDz=%.15g\n", dx, dy, dz);
  std::printf("Rx=%.15g\nRy=%.15g\nRz=%.15g\nScale=%.15g\nFile=%s\n", rx, ry, rz, scale,
              par7.GetFilePN());
}

struct HeightRun {
  std::string grid;
  std::string screenshot;
  std::string points;
  std::string calculatorScreenshot;
};

int runHeight(const HeightRun& run) {
  CQaAltCvt grid;
  if (!run.grid.empty() && !grid.Load4File(run.grid.c_str())) {
    std::fprintf(stderr, "geocvt-dialogs: %s is not a GeoID file\n", run.grid.c_str());
    return kUsageOrFileError;
  }
  if (!displayReachable()) return kNoDisplay;
  std::unique_ptr<Walk> walk;
  if (!run.points.empty()) {
    walk = std::make_unique<Walk>();
    Walk& w = *walk;
    w.seam.onModal(kHeightGridDialog, [&w, run](QDialog& d) {
      press(d, kCalcByGcps, w.problems);
      if (run.screenshot.empty()) return press(d, kOk, w.problems);
      geocvt_dialogs::savePicture(d, run.screenshot, w.problems);
      d.reject();
    });
    w.seam.answerFile(run.points);
    w.seam.onModal(kHeightCalculator, [&w, run](QDialog& c) {
      press(c, kLoad, w.problems);
      press(c, kCalculator, w.problems);
      if (!run.calculatorScreenshot.empty())
        geocvt_dialogs::savePicture(c, run.calculatorScreenshot, w.problems);
      press(c, kOk, w.problems);
    });
  } else if (!run.screenshot.empty()) {
    walk = std::make_unique<Walk>();
    walk->pictureThenCancel(kHeightGridDialog, run.screenshot);
  }
  const int result = grid.Set_Cvt_Par_ByGUI(nullptr, nullptr, nullptr);
  std::printf("Set_Cvt_Par_ByGUI=%d\n", result);
  printGrid(grid);
  return walk ? walk->finish() : 0;
}

struct CalculatorRun {
  std::string screenshot;
  std::string points;
  std::string source;
  std::string destination;
};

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
  if (const int status = parse(app, argc, argv); status >= 0) return status;
  if (!calculator.screenshot.empty() &&
      (calculator.points.empty() || calculator.source.empty() || calculator.destination.empty())) {
    std::fprintf(stderr,
                 "geocvt-dialogs: --calculator-screenshot needs --points, --src and --dst\n");
    return kUsageOrFileError;
  }

  CQaPar7Cvt parameters;
  if (!file.empty() && !parameters.Load4File(file.c_str())) {
    std::fprintf(stderr, "geocvt-dialogs: %s is not a seven-parameter file\n", file.c_str());
    return kUsageOrFileError;
  }
  if (!displayReachable()) return kNoDisplay;
  std::unique_ptr<Walk> walk;
  if (!screenshot.empty()) {
    walk = std::make_unique<Walk>();
    walk->pictureThenCancel(kPar7Dialog, screenshot);
  } else if (!calculator.screenshot.empty()) {
    walk = std::make_unique<Walk>();
    Walk& w = *walk;
    w.seam.onModal(kPar7Dialog, [&w](QDialog& d) {
      press(d, kCalcByGcps, w.problems);
      press(d, kOk, w.problems);
    });
    w.seam.answerFile(calculator.points);
    w.seam.onModal(kPar7Calculator, [&w, picture = calculator.screenshot](QDialog& c) {
      press(c, kLoad, w.problems);
      press(c, kSetSource, w.problems);
      press(c, kSetDestination, w.problems);
      press(c, kCalculator, w.problems);
      geocvt_dialogs::savePicture(c, picture, w.problems);
      press(c, kOk, w.problems);
    });
    w.loadSystem(calculator.source);
    w.loadSystem(calculator.destination);
  }
  const int result = parameters.Set_Cvt_Par_ByGUI();
  std::printf("Set_Cvt_Par_ByGUI=%d\n", result);
  printParameters(parameters);
  return walk ? walk->finish() : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "par7") return runPar7(argc - 1, argv + 1);
  CLI::App app{"geocvt-dialogs: opens the coordinate-system dialog and prints the result"};
  app.set_version_flag("--version", std::string("geocvt-dialogs ") + qageocvt::kVersion);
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
  HeightRun heightRun;
  height->add_option("grid", heightRun.grid, "GeoID file (.grd, .bin) to start from")
      ->check(CLI::ExistingFile);
  height->add_option("--screenshot", heightRun.screenshot,
                     "save the dialog as an image and cancel it");
  CLI::Option* pointsOption =
      height
          ->add_option("--points", heightRun.points,
                       "compute a grid from this control-point file with Calc By GCPs first")
          ->check(CLI::ExistingFile);
  height
      ->add_option("--calculator-screenshot", heightRun.calculatorScreenshot,
                   "save the calculator as an image after it computed")
      ->needs(pointsOption);
  app.footer("geocvt-dialogs par7 --help: the seven-parameter dialog");
  if (const int status = parse(app, argc, argv); status >= 0) return status;

  if (*height) return runHeight(heightRun);

  CQaGeoCvt cvt;
  if (!file.empty() && !cvt.Load4File(file.c_str())) {
    std::fprintf(stderr, "geocvt-dialogs: %s is not a coordinate-system file\n", file.c_str());
    return kUsageOrFileError;
  }
  if (!displayReachable()) return kNoDisplay;
  std::unique_ptr<Walk> walk;
  if (!screenshot.empty()) {
    walk = std::make_unique<Walk>();
    walk->pictureThenCancel(kSystemDialog, screenshot);
  } else if (!chooserScreenshot.empty()) {
    walk = std::make_unique<Walk>();
    Walk& w = *walk;
    w.seam.onModal(kSystemDialog, [&w](QDialog& d) {
      press(d, kLoad, w.problems);
      d.reject();
    });
    w.seam.pictureOfChooser(chooserScreenshot);
  }
  const int result = cvt.Set_Cvt_Par_ByGUI();
  std::printf("Set_Cvt_Par_ByGUI=%d\n", result);
  printParameters(cvt);
  return walk ? walk->finish() : 0;
}
