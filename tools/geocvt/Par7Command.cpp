#include "Par7Command.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <qageocvt/QaDiagnostics.h>

#include "ConvertCommand.h"
#include "datum/Par7Calculation.h"
#include "datum/Par7ControlPoints.h"
#include "platform/FileIo.h"
#include "platform/IniDocument.h"

namespace geocvt {
namespace {

using qageocvt::Par7PointRow;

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

void toStandardError(const char* text, void*) { std::fputs(text, stderr); }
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

const char* rowStatus(const qageocvt::Par7Calculation& result, std::size_t row) {
  for (std::size_t j = 0; j < result.controlRows.size(); ++j)
    if (result.controlRows[j] == row) return result.rejected[j] ? "dropped" : "used";
  return "incomplete";
}

void printResiduals(const std::vector<Par7PointRow>& rows,
                    const qageocvt::Par7Calculation& result) {
  using qageocvt::kColId;
  using qageocvt::kColResX;
  using qageocvt::kColResY;
  using qageocvt::kColResZ;
  std::printf("\nResiduals (computed - given, destination units):\n");
  std::printf("  %-12s %16s %16s %16s  %s\n", "ID", "resX", "resY", "resZ", "point");
  double sum[3] = {};
  int used = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Par7PointRow& row = rows[r];
    if (row.cells[kColResX].empty()) continue;
    const char* status = rowStatus(result, r);
    std::printf("  %-12s %16s %16s %16s  %s\n", row.cells[kColId].c_str(),
                row.cells[kColResX].c_str(), row.cells[kColResY].c_str(),
                row.cells[kColResZ].c_str(), status);
    if (std::string_view(status) != "used") continue;
    const double res[3] = {row.number(kColResX), row.number(kColResY), row.number(kColResZ)};
    for (int i = 0; i < 3; ++i) sum[i] += res[i] * res[i];
    ++used;
  }
  if (used > 0)
    std::printf("RMS over the %d points used: resX %.6f  resY %.6f  resZ %.6f\n", used,
                std::sqrt(sum[0] / used), std::sqrt(sum[1] / used), std::sqrt(sum[2] / used));
}

int runSolve(const SolveOptions& options) {
  CQaGeoCvt source, destination;
  std::string error;
  if (!loadCoordinateSystem(options.source, &source, &error) ||
      !loadCoordinateSystem(options.destination, &destination, &error)) {
    std::fprintf(stderr, "geocvt: %s\n", error.c_str());
    return kUsageOrFileError;
  }
  auto rows = qageocvt::loadPar7ControlPoints(options.points);
  if (!rows) {
    std::fprintf(stderr,
                 "geocvt: cannot read control points from %s: the file is missing or "
                 "unreadable, or its first line is neither a point line (ID srcX srcY srcZ "
                 "desX desY desZ) nor a count of point lines\n",
                 options.points.c_str());
    return kUsageOrFileError;
  }

  CQaPar7Cvt par7;
  qageocvt::Par7Calculation result;
  {
    const ListingRedirect listing(options.verbose);
    result = qageocvt::calculatePar7(*rows, source, destination, {options.detect, options.planOnly},
                                     &par7);
  }
  if (result.status != qageocvt::Par7Calculation::Status::solved) {
    std::fprintf(stderr, "geocvt: cannot solve the seven parameters from %s (%zu rows):\n%s\n",
                 options.points.c_str(), rows->size(), result.message.c_str());
    return kUsageOrFileError;
  }
  printParameters(par7);
  printResiduals(*rows, result);
  if (!options.output.empty() && !par7.Save2File(options.output.c_str())) {
    std::fprintf(stderr, "geocvt: cannot write the parameters into %s\n", options.output.c_str());
    return kUsageOrFileError;
  }
  return kAllConverted;
}

}  // namespace

bool loadPar7(const std::string& path, CQaPar7Cvt* par7, std::string* error) {
  const char* name = path.c_str();
  if (!qageocvt::pathExists(name)) {
    *error = "seven-parameter file " + path + " does not exist";
    return false;
  }
  if (qageocvt::firstNonBlankIs(name, '[')) {
    const auto doc = qageocvt::IniDocument::read(path);
    if (!doc || !doc->hasSection("Param7Inf")) {
      *error = "seven-parameter file " + path + " has no [Param7Inf] section";
      return false;
    }
  }
  if (!par7->Load4File(name)) {
    *error = "seven-parameter file " + path +
             " cannot be read (unreadable, over 16 MiB, or a binary file shorter than 192 bytes)";
    return false;
  }
  return true;
}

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
