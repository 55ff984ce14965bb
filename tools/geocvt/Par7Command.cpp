/*
 * Solves seven datum parameters between two coordinate systems from a table of control points and
 * reports their quality. Control runs one way through runSolve: check the options, load both
 * systems and the table, calculate, warn, print tables or JSON, and last save the parameter file,
 * so a failure on the way leaves that file untouched. The command's registration and its callback
 * share one options object, which the parser fills before the callback reads it. Results go to
 * standard output, warnings and solver listings to standard error, which keeps the JSON free of
 * other text.
 */
#include "Par7Command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <qageocvt/QaDiagnostics.h>

#include "ControlPointTables.h"
#include "ConvertChain.h"
#include "ExitCode.h"
#include "OutputFile.h"
#include "Par7Json.h"
#include "ParameterOutput.h"
#include "Utf8Text.h"
#include "conversion/ParameterFileLoaders.h"
#include "datum/Par7Calculation.h"
#include "datum/Par7Record.h"
#include "datum/Par7Refusal.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "platform/WinFormat.h"

namespace geocvt {
namespace {

// 648000 / pi: an angle of 0.00001 rad is about 2.062648 arc-seconds.
constexpr double kArcSecondsPerRadian = 206264.80624709636;
constexpr double kPartsPerMillion = 1e6;

// The initial values here are what runSolve sees for options not given on the command line.
struct SolveOptions {
  std::string source;
  std::string destination;
  std::string points;
  std::string output;
  bool planOnly = false;
  std::string detect;  // empty: none; "2sigma" or "snooping"
  double criticalValue = 3.29;
  bool firstOrder = false;
  bool json = false;
  bool verbose = false;
  bool aboutCentre = false;
  TableOptions table;
};

// Above this condition number of the scaled normal matrix (a hundredth of the
// refusal limit) the points leave parameters poorly determined: a line, a small
// or flat network. Parameters that correlate this closely are not told apart.
constexpr double kPoorCondition = 1e10;
// Compared with the absolute correlation, so -0.9995 counts as inseparable just as 0.9995 does.
constexpr double kInseparable = 0.999;

constexpr const char* kTwoSigma = "2sigma";
constexpr const char* kSnooping = "snooping";

void toStandardError(const char* text, void*) {
  std::fputs(text, stderr);
}
void discard(const char*, void*) {}

// Sends the library's listings to standard error for the life of the object, or
// drops them.
class ListingRedirect {
 public:
  // Both choices install a function: hiding the listings means a sink that ignores its text. The
  // destructor sets a null sink, not the one in force before, so two of these objects must not
  // overlap.
  explicit ListingRedirect(bool show) {
    QaGeoCvt_SetDiagnosticSink(show ? &toStandardError : &discard, nullptr);
  }
  // A copy would reset the sink when it is destroyed, while the original still relies on it.
  ListingRedirect(const ListingRedirect&) = delete;
  ListingRedirect& operator=(const ListingRedirect&) = delete;
  ~ListingRedirect() { QaGeoCvt_SetDiagnosticSink(nullptr, nullptr); }
};

// The parameters with their standard deviations, then sigma0, the redundancy
// and the correlation matrix.
void printParameters(const CQaPar7Cvt& par7, const qageocvt::Par7Record& systems,
                     const qageocvt::Par7Calculation& result) {
  // The order Dx, Dy, Dz, Rx, Ry, Rz, Scale is shared by v, the standard deviations, the
  // correlation rows and the name arrays; a change to one must be made in all.
  double v[7] = {};
  par7.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  const QaPar7Precision& precision = result.precision;
  const double* s = precision.std;
  std::printf(
      "Seven parameters that take the geocentric coordinates of\n"
      "  DST %s\n"
      "  to those of SRC %s:\n"
      "  X(SRC) = D + (1 + Scale) R X(DST). The residuals below go from SRC to DST, as\n"
      "  geocvt convert --from SRC --to DST does; it applies them either way by itself.\n",
      systems.describeDestination().c_str(), systems.describeSource().c_str());
  // Both forms agree when D = C + Dc - (1 + Scale) R C. With no rotation, Scale = 1e-6 and C.x =
  // 4000000 m, D.x is Dc.x - 4 m, so shifts of the two forms can differ by metres for the same
  // transformation.
  if (result.centre) {
    const qageocvt::Par7Centre& c = *result.centre;
    std::printf(
        "About the centroid C of the points used (Molodensky-Badekas), the same transformation\n"
        "  X(SRC) = C + Dc + (1 + Scale) R (X(DST) - C), C = (%.4f, %.4f, %.4f) m;\n"
        "  D = %.6f %.6f %.6f m. The shifts below are Dc.\n",
        c.centre.x, c.centre.y, c.centre.z, v[0], v[1], v[2]);
    // D has been printed by now, so its place in v can go to Dc and the shift lines below serve
    // both forms. Only this local copy changes; runSolve fetches the parameters again for the
    // file.
    v[0] = c.shift.x;
    v[1] = c.shift.y;
    v[2] = c.shift.z;
  }
  std::printf("Value \u00b1 standard deviation:\n");
  const char* shifts[] = {"Dx", "Dy", "Dz"};
  for (int i = 0; i < 3; ++i)
    std::printf("  %s    = %14.6f \u00b1 %.6f m\n", shifts[i], v[i], s[i]);
  const char* angles[] = {"Rx", "Ry", "Rz"};
  // The parameters hold radians, shown first for exact reuse; the standard deviation is given in
  // arc-seconds only.
  for (int i = 3; i < 6; ++i)
    std::printf("  %s    = %17.9e rad = %12.6f \u00b1 %.6f arc-seconds\n", angles[i - 3], v[i],
                v[i] * kArcSecondsPerRadian, s[i] * kArcSecondsPerRadian);
  // Scale is the departure from 1, not the factor itself: 0.0000025 prints as 2.5 ppm and means a
  // factor of 1.0000025.
  std::printf("  Scale = %17.9e     = %12.6f \u00b1 %.6f ppm\n", v[6], v[6] * kPartsPerMillion,
              s[6] * kPartsPerMillion);
  std::printf("sigma0 = %.6f m over %d points (redundancy %d)\n", precision.sigma0,
              precision.pointsUsed, precision.redundancy);
  std::printf("Correlation:\n        Dx     Dy     Dz     Rx     Ry     Rz  Scale\n");
  const char* names[] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale"};
  for (int i = 0; i < 7; ++i) {
    std::printf("  %-5s", names[i]);
    for (int j = 0; j < 7; ++j) std::printf(" %6.3f", precision.correlation[i][j]);
    std::printf("\n");
  }
}

void printResiduals(const std::vector<qageocvt::Par7ControlPoint>& points,
                    const qageocvt::Par7Calculation& result) {
  std::printf("\nResiduals (computed - given, destination units):\n");
  std::printf("  %-12s %16s %16s %16s  %s\n", "ID", "resX", "resY", "resZ", "point");
  double sum[3] = {};
  int used = 0;
  // The results run parallel to the control points, so one index serves the ID and its residual.
  for (std::size_t i = 0; i < points.size(); ++i) {
    const qageocvt::Par7PointResult& point = result.points[i];
    // A point without a residual gets no row and does not enter the RMS.
    if (!point.residual) continue;
    const tagDPT3D& r = *point.residual;
    std::printf("  %-12s %16.9f %16.9f %16.9f  %s\n", points[i].id.c_str(), r.x, r.y, r.z,
                par7UseName(point.use));
    // Points left out of the solution are still listed, with their use in the last column, but
    // must not enter the RMS of the fit.
    if (point.use != qageocvt::Par7PointUse::used) continue;
    sum[0] += r.x * r.x;
    sum[1] += r.y * r.y;
    sum[2] += r.z * r.z;
    ++used;
  }
  // The divisor is the number of points, not the redundancy, so these figures are not sigma0.
  // Residuals of 0.003 and 0.004 give sqrt(0.000025 / 2) = 0.003536. The test also avoids dividing
  // by zero when no point was used.
  if (used > 0)
    std::printf("RMS over the %d points used: resX %.6f  resY %.6f  resZ %.6f\n", used,
                std::sqrt(sum[0] / used), std::sqrt(sum[1] / used), std::sqrt(sum[2] / used));
}

// Names, with their standard deviations, the parameters that the geometry
// leaves poorly determined (those not told apart from another; all when none).
void warnOfWeakGeometry(const qageocvt::Par7Calculation& result) {
  // The limit itself does not warn: the condition number has to exceed 1e10.
  if (!(result.condition > kPoorCondition)) return;
  const QaPar7Precision& p = result.precision;
  const char* names[] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale"};
  // Factors from the solver's units to the displayed ones, in parameter order; unitName has to
  // follow the same order.
  const double unit[] = {
      1, 1, 1, kArcSecondsPerRadian, kArcSecondsPerRadian, kArcSecondsPerRadian, kPartsPerMillion};
  const char* unitName[] = {" m", " m", " m", "\"", "\"", "\"", " ppm"};
  std::vector<std::string> inseparable, all;
  for (int i = 0; i < 7; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%s \u00b1 %.3g%s", names[i], p.std[i] * unit[i], unitName[i]);
    all.push_back(text);
    // The diagonal is skipped because a parameter correlates fully with itself. The break lists a
    // parameter once even if it is tied to several others; its partners appear through their own
    // rows.
    for (int j = 0; j < 7; ++j)
      if (j != i && std::fabs(p.correlation[i][j]) >= kInseparable) {
        inseparable.push_back(text);
        break;
      }
  }
  std::string named;
  // A high condition number without any close pair still needs a message, so all seven are named
  // then.
  for (const std::string& entry : inseparable.empty() ? all : inseparable)
    named += (named.empty() ? "" : ", ") + entry;
  std::fprintf(stderr,
               "geocvt: warning: the points determine the parameters poorly (a line, a small or "
               "flat network: condition number %.3g of the scaled normal matrix, above %.0e): "
               "%s\n",
               result.condition, kPoorCondition, named.c_str());
}

// Returns the exit code for the process. Each early return comes before the output file is
// touched.
int runSolve(const SolveOptions& options) {
  // Comes first, so that a refusal costs no loading or calculation.
  if (const auto refused = refuseSolveFiles(options.criticalValue, options.points, options.output))
    return *refused;
  CQaGeoCvt source, destination;
  std::string error;
  TableSettings table;
  // The chain stops at the first failure, so error holds the reason of the step that failed.
  if (!resolveTableOptions(options.table, &table, &error) ||
      !loadNamedSystem(options.source, &source, &error) ||
      !loadNamedSystem(options.destination, &destination, &error))
    return fail(error);
  const auto file = readPar7Table(options.points, table, source, destination, &error);
  if (!file) return fail("cannot read control points: " + error);

  CQaPar7Cvt par7;
  qageocvt::Par7Calculation result;
  {
    // The block ends the redirection right after the calculation, so the sink covers the solver
    // run and nothing after it.
    const ListingRedirect listing(options.verbose);
    qageocvt::Par7CalculationOptions calculation;
    // A bare --detect stores "2sigma", which turns detection on with snooping off; "snooping" sets
    // both, and an empty string neither.
    calculation.detect = !options.detect.empty();
    calculation.snooping = options.detect == kSnooping;
    calculation.criticalValue = options.criticalValue;
    calculation.planOnly = options.planOnly;
    calculation.exactReverse = !options.firstOrder;
    calculation.aboutCentre = options.aboutCentre;
    result = qageocvt::calculatePar7(file->points, source, destination, calculation, &par7);
  }
  // Reported before the status is checked, because points left out may be why the solution fails.
  for (const std::size_t i : result.unusable)
    std::fprintf(stderr,
                 "geocvt: point %s: a value is not finite, or its system does not convert the "
                 "position; left out\n",
                 file->points[i].id.c_str());
  if (result.status != qageocvt::Par7CalculationStatus::solved)
    return fail("cannot solve the seven parameters from " + options.points + " (" +
                std::to_string(file->points.size()) + " points): " + qageocvt::par7Refusal(result));
  warnOfWeakGeometry(result);
  // Checked before anything is printed, so a refused output file does not leave a full result on
  // standard output beside a failing exit code.
  if (!options.output.empty() && !isTextOrNew(options.output))
    return fail("will not write the parameters into " + options.output +
                ": it is not a text parameter file (an old binary seven-parameter file keeps "
                "its binary values on loading whatever text is added)");
  const qageocvt::Par7Record systems{fileName(options.source), qageocvt::parametersOf(source),
                                     fileName(options.destination),
                                     qageocvt::parametersOf(destination)};
  if (options.json) {
    // Only the first such ID is shown, as an example; the message goes to standard error and the
    // JSON is still written.
    const auto notUtf8 = std::find_if(file->points.begin(), file->points.end(),
                                      [](const auto& point) { return !isUtf8(point.id); });
    if (notUtf8 != file->points.end())
      std::fprintf(stderr,
                   "geocvt: point IDs that are not UTF-8 are written to the JSON with U+FFFD in "
                   "place of each such byte (the first is %s)\n",
                   notUtf8->id.c_str());
    writePar7Json(stdout, par7, systems, result, file->points, file->skipped.malformed);
  } else {
    printParameters(par7, systems, result);
    printResiduals(file->points, result);
  }
  // Fetched afresh in radians and as a plain scale difference, with the shifts D even when the
  // tables showed those about the centroid.
  qageocvt::Par7Values values{};
  par7.Get_Cvt_Par(&values[0], &values[1], &values[2], &values[3], &values[4], &values[5],
                   &values[6]);
  return writeOutput(options.output, [&] {
    // The centre is passed by pointer, null unless the solution has one; it points into result,
    // which outlives this call.
    return qageocvt::savePar7File(options.output, values, &systems,
                                  result.centre ? &*result.centre : nullptr);
  });
}

}  // namespace

void addPar7Command(CLI::App& app, int* exitCode) {
  CLI::App* par7 = app.add_subcommand("par7", "Seven-parameter datum transformation.");
  // par7 alone is a usage error: a subcommand has to follow.
  par7->require_subcommand(1);
  // The parser keeps references to these members and fills them after this function has returned,
  // so the object must live on the heap; the callback's copy of the pointer keeps it alive.
  auto options = std::make_shared<SolveOptions>();
  CLI::App* solve = par7->add_subcommand(
      "solve",
      "Solve seven parameters between SRC and DST from a control-point table (lines \"ID srcX "
      "srcY srcZ desX desY desZ\", a first line with their count, or a CSV whose columns "
      "--columns chooses; the table options of convert apply). Their formula takes DST's "
      "geocentric coordinates to SRC's; -o records both systems beside them, so that geocvt "
      "convert and proj apply them either way by --from and --to alone. Prints the parameters "
      "and the residuals of every point (from SRC to DST).");
  addSolveInputOptions(solve, &options->source, &options->destination, &options->points,
                       "System of srcX srcY srcZ", "System of desX desY desZ");
  addTableOptions(solve, &options->table, kPar7ColumnsHelp);
  solve->add_flag("--plan-only", options->planOnly,
                  "Use the source heights as destination heights (fit the plane positions)");
  // The braces give the value stored by a bare --detect. The accepted words are the constants that
  // runSolve compares with, so a misspelt method is rejected while parsing.
  solve
      ->add_flag("--detect{2sigma}", options->detect,
                 "Drop gross errors in repeated passes: --detect or --detect=2sigma, the 2-sigma "
                 "test on the X and Y residuals; --detect=snooping, data snooping (one point per "
                 "pass, largest normalised residual above --critical-value)")
      ->check(CLI::IsMember({kTwoSigma, kSnooping}));
  solve
      ->add_option("--critical-value", options->criticalValue,
                   "Critical value of the normalised residual for --detect=snooping "
                   "(3.29: alpha = 0.001)")
      ->capture_default_str();
  solve->add_flag("--first-order", options->firstOrder,
                  "Residuals through the first-order reverse transformation (as the library's "
                  "Cvt_WCXYZ2LCXYZ) instead of the exact one");
  solve->add_flag("--json", options->json,
                  "Write the whole solution as JSON on standard output instead of the tables");
  solve->add_option("-o,--output", options->output,
                    "Write the [Param7Inf] section, and the [Param7Systems] record of SRC and "
                    "DST, into this file (other sections kept)");
  solve->add_flag("--centre", options->aboutCentre,
                  "Also take the shifts about the centroid of the points used (Molodensky-"
                  "Badekas): the same transformation, whose shifts no longer correlate with the "
                  "rotations; their precision is given. -o writes the centre and these shifts "
                  "into [Param7Centre] beside the equivalent Bursa-Wolf [Param7Inf]");
  solve->add_flag("-v,--verbose", options->verbose,
                  "Show the library's solver listings on standard error");
  // Runs during parsing, after the options are filled in. The exit code goes through the caller's
  // pointer, which therefore has to stay valid until parsing is over.
  solve->callback([options, exitCode] { *exitCode = runSolve(*options); });
}

}  // namespace geocvt
