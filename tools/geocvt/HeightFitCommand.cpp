/*
 * Adds the command "height-fit solve", which fits a plane or quadratic surface to height control
 * points, reports it and saves it. The parser fills a SolveOptions, and its callback passes that
 * to runSolve, which loads the system, reads the table, runs the fit and only then prints or
 * writes. The result's points run parallel to the points read from the table, and both reports
 * pair them by index.
 */
#include "HeightFitCommand.h"

#include <cstdio>
#include <memory>

#include "ControlPointTables.h"
#include "ConvertChain.h"
#include "ExitCode.h"
#include "FitOutput.h"
#include "OutputFile.h"
#include "Par7Json.h"
#include "ParameterOutput.h"
#include "height/HeightFitCalculation.h"
#include "height/HeightPointFile.h"
#include "height/HeightSurfaceFile.h"

namespace geocvt {
namespace {

constexpr const char* kPlane = "plane";
constexpr const char* kQuadratic = "quadratic";

// Filled by the parser through references to these fields, so the initial values are the defaults
// of options not given.
struct SolveOptions {
  std::string crs;
  std::string points;
  std::string output;
  std::string surface = kPlane;
  std::string detect;  // empty: none; "2sigma" or "snooping"
  double criticalValue = 3.29;
  bool json = false;
  TableOptions table;
};

// A plane uses the first 3 names and a quadratic surface all 6, so the plane's terms must stay at
// the front of the array, in the order of the coefficients.
std::span<const char* const> namesOf(const qageocvt::HeightSurface& surface) {
  return std::span<const char* const>(qageocvt::kSurfaceTermNames)
      .first(qageocvt::surfaceTerms(surface.kind));
}

// points must be the list the fit was calculated from, in the same order. A point without a
// residual gets no row.
void printSolution(const qageocvt::HeightFitCalculation& result,
                   const qageocvt::SystemRecord& system,
                   std::span<const qageocvt::HeightControlPoint> points) {
  const qageocvt::HeightSurface& s = result.surface;
  std::printf(
      "Height anomaly N = h - H in %s\n"
      "  about the centre x = %.10g, y = %.10g, e and n in metres\n"
      "  N = N0 + Ne e + Nn n%s\n"
      "Value \u00b1 standard deviation (m, per m, per m\u00b2):\n",
      system.describeSource().c_str(), s.centreX, s.centreY,
      s.kind == qageocvt::SurfaceKind::quadratic ? " + Nee e\u00b2 + Nen e n + Nnn n\u00b2" : "");
  const auto names = namesOf(s);
  for (std::size_t i = 0; i < names.size(); ++i)
    std::printf("  %-4s = %17.9e \u00b1 %.3e\n", names[i], s.coefficients[i],
                result.precision.std[i]);
  printFitPrecision(result.precision, names);
  std::printf("\nResiduals (fitted - given anomaly, m):\n  %-12s %16s  %s\n", "ID", "res", "point");
  for (std::size_t i = 0; i < points.size(); ++i)
    if (result.points[i].residual)
      std::printf("  %-12s %16.9f  %s\n", points[i].id.c_str(), *result.points[i].residual,
                  par7UseName(result.points[i].use));
}

// Unlike the printed table, this keeps points without a residual, with the residual left empty, so
// the JSON has an entry for each point read.
void writeJson(const qageocvt::HeightFitCalculation& result, const qageocvt::SystemRecord& system,
               const HeightTable& file) {
  SolutionJson json = fitJson("ellipsoidal_to_local", system, result.precision, result.condition,
                              namesOf(result.surface), result.surface.coefficients);
  for (std::size_t i = 0; i < file.points.size(); ++i) {
    std::optional<std::vector<double>> residual;
    if (result.points[i].residual) residual = std::vector<double>{*result.points[i].residual};
    json.points.push_back({file.points[i].id, residual, par7UseName(result.points[i].use)});
  }
  json.skipped = file.skipped.malformed;
  writeSolutionJson(stdout, json);
}

// Failures return before anything reaches standard output, except one in the final save, when the
// solution is already printed.
int runSolve(const SolveOptions& options) {
  if (const auto refused = refuseSolveFiles(options.criticalValue, options.points, options.output))
    return *refused;
  CQaGeoCvt crs;
  std::string error;
  TableSettings table;
  if (!resolveTableOptions(options.table, &table, &error) ||
      !loadNamedSystem(options.crs, &crs, &error))
    return fail(error);
  const auto file = readHeightTable(options.points, table, crs, &error);
  if (!file) return fail("cannot read control points: " + error);

  qageocvt::HeightFitOptions fitting;
  // The parser admits only the two names, so whatever is not a plane is quadratic; a third kind
  // would need its own case here.
  fitting.kind =
      options.surface == kPlane ? qageocvt::SurfaceKind::plane : qageocvt::SurfaceKind::quadratic;
  fitting.rule = fitRuleOf(options.detect);
  fitting.criticalValue = options.criticalValue;
  const qageocvt::HeightFitCalculation result =
      qageocvt::calculateHeightFit(file->points, crs, fitting);
  // Warnings go to standard error so that the JSON stays parseable, and come before the status
  // check so that they also appear when the fit fails.
  for (const std::size_t i : result.unusable)
    std::fprintf(stderr, "geocvt: point %s: no position, or a value that is not finite; left out\n",
                 file->points[i].id.c_str());
  // The count in this message is of the points read, including those just reported as left out.
  if (result.status != qageocvt::FitStatus::solved)
    return fail("cannot fit the " + options.surface + " surface to " + options.points + " (" +
                std::to_string(file->points.size()) + " points): " +
                qageocvt::fitRefusal(result.status, qageocvt::surfaceTerms(fitting.kind),
                                     result.condition, result.afterRejection));
  // Checked before the solution is printed, so a refused file leaves standard output empty.
  if (!options.output.empty() && !isTextOrNew(options.output))
    return fail("will not write the surface into " + options.output +
                ": it is not a text parameter file");
  const std::string name = fileName(options.crs);
  // Source and target are the same system: the fit relates two heights at the same x and y.
  const qageocvt::SystemRecord system{name, qageocvt::parametersOf(crs), name,
                                      qageocvt::parametersOf(crs)};
  if (options.json)
    writeJson(result, system, *file);
  else
    printSolution(result, system, file->points);
  // The result of writeOutput becomes the command's exit code. The surface is saved together with
  // its system, which convert needs later.
  return writeOutput(options.output, [&] {
    return qageocvt::saveHeightSurfaceFile(options.output, result.surface, &system);
  });
}

}  // namespace

// exitCode must stay valid until parsing is over, because the callback writes to it then.
void addHeightFitCommand(CLI::App& app, int* exitCode) {
  CLI::App* heightFit =
      app.add_subcommand("height-fit", "Height-anomaly surfaces fitted to control points.");
  heightFit->require_subcommand(1);
  // The parser writes to these fields after this function has returned; the callback's copy of the
  // pointer keeps them alive until then.
  auto options = std::make_shared<SolveOptions>();
  CLI::App* solve = heightFit->add_subcommand(
      "solve",
      "Fit the height anomaly N = h - H (ellipsoidal minus local height) as a plane or a "
      "quadratic surface in local east and north about the points' centroid, from a height "
      "control-point file (lines \"ID x y h H\", as the height calculator reads them). -o "
      "records the system beside the surface, for geocvt convert --height-fit. A surface has no "
      "PROJ operation: geocvt proj refuses it.");
  solve->add_option("--crs", options->crs, std::string("System of x and y: ") + kSystemForms)
      ->required();
  solve
      ->add_option("-i,--input", options->points,
                   "Height control-point table (ID x y h H); -: standard input")
      ->required();
  addTableOptions(solve, &options->table,
                  "The columns of x,y,h,H, with an ID column first or without, by header name "
                  "or number from 1");
  // runSolve relies on this check and does not test the name again.
  solve->add_option("--surface", options->surface, "plane (3 terms) or quadratic (6 terms)")
      ->check(CLI::IsMember({kPlane, kQuadratic}))
      ->capture_default_str();
  addDetectOptions(solve, &options->detect, &options->criticalValue);
  solve->add_flag("--json", options->json,
                  "Write the whole solution as JSON on standard output (the keys of par7 solve "
                  "--json) instead of the tables");
  solve->add_option("-o,--output", options->output,
                    "Write the [HeightFitInf] section, and the [HeightFitSystems] record of the "
                    "system, into this file (other sections kept)");
  solve->callback([options, exitCode] { *exitCode = runSolve(*options); });
}

}  // namespace geocvt
