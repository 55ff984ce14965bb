/*
 * Runs the plane solve from command line to saved file: the options are parsed into SolveOptions,
 * both systems and the control points are loaded, the fit is calculated, and the result is shown
 * as tables or JSON and then optionally saved. Each stage that fails returns an exit status at
 * once, so nothing reaches standard output unless the fit was solved and the output file is
 * acceptable. Points and their results are matched by index throughout.
 */
#include "PlaneCommand.h"

#include <cstdio>
#include <memory>

#include "ControlPointTables.h"
#include "ConvertChain.h"
#include "ExitCode.h"
#include "FitOutput.h"
#include "OutputFile.h"
#include "Par7Json.h"
#include "ParameterOutput.h"
#include "SolutionJson.h"
#include "conversion/PlaneConversion.h"
#include "datum/Par7ControlPoints.h"
#include "datum/PlaneCalculation.h"
#include "datum/PlaneFile.h"

namespace geocvt {
namespace {

// 180 * 3600 / pi, for display only: a rotation of 1e-5 rad prints as 2.062648 arc-seconds.
constexpr double kArcSecondsPerRadian = 206264.80624709636;
// Scale is held as the difference from 1, so 2.5e-6 prints as 2.500000 ppm.
constexpr double kPartsPerMillion = 1e6;

// Filled while the command line is parsed and only read by runSolve. The initialisers are the
// values that hold when an option is not given.
struct SolveOptions {
  std::string source;
  std::string destination;
  std::string points;
  std::string output;
  std::string detect;  // empty: none; "2sigma" or "snooping"
  double criticalValue = 3.29;
  bool json = false;
  TableOptions table;
};

void printSolution(const qageocvt::PlaneCalculation& result, const qageocvt::SystemRecord& systems,
                   std::span<const qageocvt::Par7ControlPoint> points) {
  const qageocvt::PlaneSimilarity& v = result.parameters;
  // p.std follows the order Dx, Dy, Rotation, Scale. Each deviation is multiplied by the same
  // factor as its value, so the two stay in one unit.
  const qageocvt::FitPrecision& p = result.precision;
  std::printf(
      "Four plane parameters that take easting and northing of\n"
      "  SRC %s\n"
      "  to those of DST %s:\n"
      "  x(DST) = Dx + (1 + Scale) (x cos Rotation - y sin Rotation)\n"
      "  y(DST) = Dy + (1 + Scale) (x sin Rotation + y cos Rotation)\n"
      "Value \u00b1 standard deviation:\n",
      systems.describeSource().c_str(), systems.describeDestination().c_str());
  std::printf("  Dx       = %14.6f \u00b1 %.6f m\n", v.dx, p.std[0]);
  std::printf("  Dy       = %14.6f \u00b1 %.6f m\n", v.dy, p.std[1]);
  std::printf("  Rotation = %17.9e rad = %12.6f \u00b1 %.6f arc-seconds\n", v.rotation,
              v.rotation * kArcSecondsPerRadian, p.std[2] * kArcSecondsPerRadian);
  std::printf("  Scale    = %17.9e     = %12.6f \u00b1 %.6f ppm\n", v.scale,
              v.scale * kPartsPerMillion, p.std[3] * kPartsPerMillion);
  printFitPrecision(p, qageocvt::kPlaneParameterNames);
  std::printf("\nResiduals (computed - given, destination units):\n  %-12s %16s %16s  %s\n", "ID",
              "resX", "resY", "point");
  for (std::size_t i = 0; i < points.size(); ++i) {
    const qageocvt::PlanePointResult& point = result.points[i];
    // Points without a residual are left out of this table; writeJson still lists them.
    if (!point.residual) continue;
    std::printf("  %-12s %16.9f %16.9f  %s\n", points[i].id.c_str(), (*point.residual)[0],
                (*point.residual)[1], par7UseName(point.use));
  }
}

void writeJson(const qageocvt::PlaneCalculation& result, const qageocvt::SystemRecord& systems,
               const Par7Table& file) {
  const auto values = result.parameters.values();
  SolutionJson json = fitJson("source_to_destination", systems, result.precision, result.condition,
                              qageocvt::kPlaneParameterNames, values);
  for (std::size_t i = 0; i < file.points.size(); ++i) {
    const qageocvt::PlanePointResult& point = result.points[i];
    // Stays empty when the point has no residual, so that the point keeps its entry and its status
    // in the output.
    std::optional<std::vector<double>> residual;
    if (point.residual)
      residual = std::vector<double>(point.residual->begin(), point.residual->end());
    json.points.push_back({file.points[i].id, residual, par7UseName(point.use)});
  }
  json.skipped = file.skipped.malformed;
  writeSolutionJson(stdout, json);
}

int runSolve(const SolveOptions& options) {
  if (const auto refused = refuseSolveFiles(options.criticalValue, options.points, options.output))
    return *refused;
  CQaGeoCvt source, destination;
  std::string error;
  TableSettings table;
  // The chain stops at the first failure, so error holds the message of the step that failed. Both
  // systems have to be loaded before the table is read, because readPar7Table takes them.
  if (!resolveTableOptions(options.table, &table, &error) ||
      !loadNamedSystem(options.source, &source, &error) ||
      !loadNamedSystem(options.destination, &destination, &error))
    return fail(error);
  // Each system travels with its option text, so that the refusal names the one at fault. The
  // source is tested first, and no control point has been read yet.
  for (const auto& [name, cvt] :
       {std::pair{&options.source, &source}, {&options.destination, &destination}})
    if (!qageocvt::isProjectedSystem(*cvt))
      return fail(*name +
                  " is not a projected system: four plane parameters relate eastings "
                  "and northings");
  const auto file = readPar7Table(options.points, table, source, destination, &error);
  if (!file) return fail("cannot read control points: " + error);

  qageocvt::PlaneCalculationOptions calculation;
  calculation.rule = fitRuleOf(options.detect);
  calculation.criticalValue = options.criticalValue;
  const qageocvt::PlaneCalculation result = qageocvt::calculatePlane(file->points, calculation);
  // The entries are indexes into file->points. The warnings go to standard error, which keeps JSON
  // on standard output parseable, and they come before the status check, so that they also appear
  // when the fit is refused.
  for (const std::size_t i : result.unusable)
    std::fprintf(stderr, "geocvt: point %s: a value is not finite; left out\n",
                 file->points[i].id.c_str());
  if (result.status != qageocvt::FitStatus::solved)
    return fail("cannot solve the plane parameters from " + options.points + " (" +
                std::to_string(file->points.size()) + " points): " +
                qageocvt::fitRefusal(result.status, qageocvt::kMinPlanePoints, result.condition,
                                     result.afterRejection));
  // Tested before anything is printed, so that a refused output file does not leave a solution on
  // standard output from a failed run.
  if (!options.output.empty() && !isTextOrNew(options.output))
    return fail("will not write the parameters into " + options.output +
                ": it is not a text parameter file");
  // One record serves the tables, the JSON and the saved file, so all three describe the systems
  // alike.
  const qageocvt::SystemRecord systems{fileName(options.source), qageocvt::parametersOf(source),
                                       fileName(options.destination),
                                       qageocvt::parametersOf(destination)};
  if (options.json)
    writeJson(result, systems, *file);
  else
    printSolution(result, systems, file->points);
  // The solution has already been printed at this point, so a failed save still ends the run with
  // a failure status. Without -o the lambda is not called.
  return writeOutput(options.output, [&] {
    return qageocvt::savePlaneFile(options.output, result.parameters, &systems);
  });
}

}  // namespace

void addPlaneCommand(CLI::App& app, int* exitCode) {
  CLI::App* plane = app.add_subcommand("plane", "Four parameters in the plane.");
  // Naming plane without a subcommand is a parse error.
  plane->require_subcommand(1);
  // The parser stores values through pointers into this object after this function has returned.
  // The copy of the shared pointer held by the callback below keeps it alive until then.
  auto options = std::make_shared<SolveOptions>();
  CLI::App* solve = plane->add_subcommand(
      "solve",
      "Solve four parameters (two shifts, a rotation, a scale) that take the easting and "
      "northing of SRC to those of DST, from a control-point file as par7 solve reads it (lines "
      "\"ID srcX srcY srcZ desX desY desZ\"; heights take no part). -o records both systems "
      "beside them, so that geocvt convert --plane and proj apply them either way by --from "
      "and --to alone. Prints the parameters and the residuals of every point.");
  addSolveInputOptions(solve, &options->source, &options->destination, &options->points,
                       "Projected system of srcX srcY", "Projected system of desX desY");
  addTableOptions(solve, &options->table, kPar7ColumnsHelp);
  addDetectOptions(solve, &options->detect, &options->criticalValue);
  solve->add_flag("--json", options->json,
                  "Write the whole solution as JSON on standard output (the keys of par7 solve "
                  "--json) instead of the tables");
  solve->add_option("-o,--output", options->output,
                    "Write the [Plane4Inf] section, and the [Plane4Systems] record of SRC and DST, "
                    "into this file (other sections kept)");
  // Runs during parsing, once the options are filled in. Only the pointer exitCode is captured, so
  // the caller's integer has to outlive the parse.
  solve->callback([options, exitCode] { *exitCode = runSolve(*options); });
}

}  // namespace geocvt
