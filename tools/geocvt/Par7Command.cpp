#include "Par7Command.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <qageocvt/QaDiagnostics.h>

#include "ExitCode.h"
#include "ParameterFiles.h"
#include "datum/Par7Calculation.h"
#include "datum/Par7ControlPoints.h"
#include "platform/FileIo.h"
#include "platform/IniDocument.h"
#include "platform/WinFormat.h"

namespace geocvt {
namespace {

constexpr double kArcSecondsPerRadian = 206264.80624709636;
constexpr double kPartsPerMillion = 1e6;

struct SolveOptions {
  std::string source;
  std::string destination;
  std::string points;
  std::string output;
  bool planOnly = false;
  bool detect = false;
  bool verbose = false;
};

void toStandardError(const char* text, void*) {
  std::fputs(text, stderr);
}
void discard(const char*, void*) {}

// Sends the library's listings to standard error for the life of the object, or
// drops them.
class ListingRedirect {
 public:
  explicit ListingRedirect(bool show) {
    QaGeoCvt_SetDiagnosticSink(show ? &toStandardError : &discard, nullptr);
  }
  ListingRedirect(const ListingRedirect&) = delete;
  ListingRedirect& operator=(const ListingRedirect&) = delete;
  ~ListingRedirect() { QaGeoCvt_SetDiagnosticSink(nullptr, nullptr); }
};

void printParameters(const CQaPar7Cvt& par7) {
  double dx = 0, dy = 0, dz = 0, rx = 0, ry = 0, rz = 0, scale = 0;
  par7.Get_Cvt_Par(&dx, &dy, &dz, &rx, &ry, &rz, &scale);
  std::printf("Seven parameters (source -> destination):\n");
  std::printf("  Dx    = %14.6f m\n  Dy    = %14.6f m\n  Dz    = %14.6f m\n", dx, dy, dz);
  const char* names[] = {"Rx", "Ry", "Rz"};
  const double angles[] = {rx, ry, rz};
  for (int i = 0; i < 3; ++i)
    std::printf("  %s    = %17.9e rad = %12.6f arc-seconds\n", names[i], angles[i],
                angles[i] * kArcSecondsPerRadian);
  std::printf("  Scale = %17.9e     = %12.6f ppm\n", scale, scale * kPartsPerMillion);
}

const char* useName(qageocvt::Par7PointUse use) {
  switch (use) {
    case qageocvt::Par7PointUse::used:
      return "used";
    case qageocvt::Par7PointUse::dropped:
      return "dropped";
    case qageocvt::Par7PointUse::unusable:
      return "unusable";
    case qageocvt::Par7PointUse::incomplete:
      break;
  }
  return "incomplete";
}

void printResiduals(const std::vector<qageocvt::Par7ControlPoint>& points,
                    const qageocvt::Par7Calculation& result) {
  std::printf("\nResiduals (computed - given, destination units):\n");
  std::printf("  %-12s %16s %16s %16s  %s\n", "ID", "resX", "resY", "resZ", "point");
  double sum[3] = {};
  int used = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const qageocvt::Par7PointResult& point = result.points[i];
    if (!point.residual) continue;
    const tagDPT3D& r = *point.residual;
    std::printf("  %-12s %16.9f %16.9f %16.9f  %s\n", points[i].id.c_str(), r.x, r.y, r.z,
                useName(point.use));
    if (point.use != qageocvt::Par7PointUse::used) continue;
    sum[0] += r.x * r.x;
    sum[1] += r.y * r.y;
    sum[2] += r.z * r.z;
    ++used;
  }
  if (used > 0)
    std::printf("RMS over the %d points used: resX %.6f  resY %.6f  resZ %.6f\n", used,
                std::sqrt(sum[0] / used), std::sqrt(sum[1] / used), std::sqrt(sum[2] / used));
}

// True when path names no file yet, an empty (or blank) file, or a text file
// that begins with '[': one that the [Param7Inf] section can be written into and
// read back from.
bool isTextOrNew(const std::string& path) {
  const char* name = path.c_str();
  if (!qageocvt::pathExists(name)) return true;
  const qageocvt::FileReadResult file =
      qageocvt::readWholeFile(path, qageocvt::IniDocument::kMaxFileSize);
  if (file.status != qageocvt::FileReadStatus::ok) return false;
  return file.contents.find_first_not_of(" \t\r\n") == std::string::npos ||
         qageocvt::firstNonBlankIs(name, '[');
}

// What the calculation says when it does not solve.
std::string refusal(const qageocvt::Par7Calculation& result) {
  switch (result.status) {
    case qageocvt::Par7CalculationStatus::tooFewPoints:
      return "Points less 3 ,Please append more points. (at least 3 are needed)";
    case qageocvt::Par7CalculationStatus::tooFewPositions:
      return "[2]The GPC is invalidate. (the complete points need at least 3 distinct "
             "source positions)";
    case qageocvt::Par7CalculationStatus::illConditioned:
      return "the points do not determine the parameters (collinear, coincident or too close "
             "together): the condition number of the scaled normal matrix is " +
             qageocvt::formatGeneral(result.condition, 3) + ", above " +
             qageocvt::formatGeneral(qageocvt::kMaxPar7Condition, 3);
    case qageocvt::Par7CalculationStatus::notFinite:
      return "the solution holds a value that is not finite";
    case qageocvt::Par7CalculationStatus::solved:
      break;
  }
  return {};
}

int runSolve(const SolveOptions& options) {
  CQaGeoCvt source, destination;
  std::string error;
  if (!loadCoordinateSystem(options.source, &source, &error) ||
      !loadCoordinateSystem(options.destination, &destination, &error))
    return fail(error);
  const auto file = qageocvt::loadPar7ControlPoints(options.points);
  if (!file)
    return fail("cannot read control points from " + options.points +
                ": the file is missing or unreadable, or its first line is neither a point "
                "line (ID srcX srcY srcZ desX desY desZ) nor a count of point lines");
  for (const long line : file->overlongLines)
    std::fprintf(stderr, "geocvt: %s line %ld: longer than 255 characters; skipped\n",
                 options.points.c_str(), line);

  CQaPar7Cvt par7;
  qageocvt::Par7Calculation result;
  {
    const ListingRedirect listing(options.verbose);
    result = qageocvt::calculatePar7(file->points, source, destination,
                                     {options.detect, options.planOnly}, &par7);
  }
  for (const std::size_t i : result.unusable)
    std::fprintf(stderr,
                 "geocvt: point %s: a value is not finite, or its system does not convert the "
                 "position; left out\n",
                 file->points[i].id.c_str());
  if (result.status != qageocvt::Par7CalculationStatus::solved)
    return fail("cannot solve the seven parameters from " + options.points + " (" +
                std::to_string(file->points.size()) + " points): " + refusal(result));
  printParameters(par7);
  printResiduals(file->points, result);
  if (!options.output.empty() && !isTextOrNew(options.output))
    return fail("will not write the parameters into " + options.output +
                ": it is not a text parameter file (an old binary seven-parameter file keeps "
                "its binary values on loading whatever text is added)");
  if (!options.output.empty() && !par7.Save2File(options.output.c_str()))
    return fail("cannot write the parameters into " + options.output);
  return kAllConverted;
}

}  // namespace

void addPar7Command(CLI::App& app, int* exitCode) {
  CLI::App* par7 = app.add_subcommand("par7", "Seven-parameter datum transformation.");
  par7->require_subcommand(1);
  auto options = std::make_shared<SolveOptions>();
  CLI::App* solve = par7->add_subcommand(
      "solve",
      "Solve the seven parameters that take SRC's geocentric coordinates to DST's from a "
      "control-point file (lines \"ID srcX srcY srcZ desX desY desZ\", or a first line with "
      "their count). Prints the parameters and the residuals of every point.");
  solve->add_option("--src", options->source, "Coordinate-system file (.gcd) of srcX srcY srcZ")
      ->required();
  solve
      ->add_option("--dst", options->destination, "Coordinate-system file (.gcd) of desX desY desZ")
      ->required();
  solve->add_option("-i,--input", options->points, "Control-point file")->required();
  solve->add_flag("--plan-only", options->planOnly,
                  "Use the source heights as destination heights (fit the plane positions)");
  solve->add_flag("--detect", options->detect,
                  "Drop gross errors in repeated passes (2-sigma test on the X and Y residuals)");
  solve->add_option("-o,--output", options->output,
                    "Write the [Param7Inf] section into this file (other sections kept)");
  solve->add_flag("-v,--verbose", options->verbose,
                  "Show the library's solver listings on standard error");
  solve->callback([options, exitCode] { *exitCode = runSolve(*options); });
}

}  // namespace geocvt
