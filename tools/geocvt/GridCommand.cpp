/*
 * Builds, describes, exports and draws height-correction grids, with one run function per
 * subcommand. addGridCommand binds each subcommand's options to a shared struct, and the callback
 * stores the run function's result as the exit code. The runs that write a file first refuse an
 * output that is also an input. After a CQaAltCvt is loaded or built, summarise gives the view of
 * its nodes that printing, hull clearing, export and drawing work on. That view points into the
 * grid object, which has to stay alive while the view is used.
 */
#include "GridCommand.h"

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "BorderFill.h"
#include "ControlPointTables.h"
#include "ConvertChain.h"
#include "ExitCode.h"
#include "GridPicture.h"
#include "NodesBeyondHull.h"
#include "OutputFile.h"
#include "SurfaceExport.h"
#include "Utf8Text.h"
#include "conversion/ParameterFileLoaders.h"
#include "geocvt/GeoConstants.h"
#include "height/GridBuildRefusal.h"
#include "height/GridColourMap.h"
#include "height/GridFromControlPoints.h"
#include "height/GridInterpolation.h"
#include "height/GtxFile.h"
#include "height/HeightPointFile.h"
#include "platform/FileIo.h"
#include "registry/SystemInput.h"

namespace geocvt {
namespace {

// The range of spacings the calculator accepts, in coordinate units.
constexpr double kMinSpacing = 0.000001;
constexpr double kMaxSpacing = 9999999;

// spacing stays text so that an empty string can stand for the default, which depends on the
// points' extent and is unknown while parsing.
struct BuildOptions {
  std::string crs;
  std::string input;
  std::string output;
  std::string spacing;
  bool fillMean = false;
  TableOptions table;
};

struct InfoOptions {
  std::string grid;
};

// The output has one field for both sources; runExport copies it into the surface options when a
// surface is exported.
struct ExportOptions {
  std::string grid;
  std::string output;
  SurfaceExportOptions surface;  // with --height-fit in place of the grid
};

struct PlotOptions {
  std::string grid;
  std::string output;
  std::string points;
  std::string crs;
  bool labels = false;
  qageocvt::GridPalette palette = qageocvt::GridPalette::viridis;
};

// The names --palette takes.
const std::map<std::string, qageocvt::GridPalette> kPalettes = {
    {"viridis", qageocvt::GridPalette::viridis},
    {"cividis", qageocvt::GridPalette::cividis},
    {"rainbow", qageocvt::GridPalette::rainbow}};

// The view's values and the values pointer are the same memory, the second being writable for
// clearing nodes. Without a valued node both limits stay 0, so they mean something only where
// noValue is below the node count.
struct GridSummary {
  qageocvt::GridView view;
  float* values = nullptr;  // the grid's own
  float minValue = 0;
  float maxValue = 0;
  long long noValue = 0;
};

GridSummary summarise(CQaAltCvt& grid) {
  GridSummary s;
  qageocvt::GridView& v = s.view;
  grid.Get_Cvt_Par(&v.lon0, &v.lat0, &v.dLon, &v.dLat, &v.nLon, &v.nLat, &s.values);
  // A null pointer leaves the view empty, which runBuild takes as no grid. The counts are widened
  // before they are multiplied, so the product is not limited to the range of int.
  if (s.values != nullptr)
    v.values = {s.values, static_cast<std::size_t>(v.nLon) * static_cast<std::size_t>(v.nLat)};
  bool any = false;
  for (const float value : v.values) {
    if (!qageocvt::nodeHasValue(value)) {
      ++s.noValue;
      continue;
    }
    // The first valued node sets both limits, so the initial 0 does not enter the range: values
    // 12.5 and 14 give 12.5 .. 14, not 0 .. 14.
    s.minValue = any ? std::min(s.minValue, value) : value;
    s.maxValue = any ? std::max(s.maxValue, value) : value;
    any = true;
  }
  return s;
}

void printGeometry(const GridSummary& s) {
  const qageocvt::GridView& v = s.view;
  std::printf("grid: %d x %d nodes (longitude x latitude)\n", v.nLon, v.nLat);
  std::printf("origin: longitude %.9f, latitude %.9f degrees\n", v.lon0, v.lat0);
  std::printf("spacing: %.9f x %.9f degrees\n", v.dLon, v.dLat);
  // n nodes span n - 1 steps: 4 nodes from 100 spaced 0.5 apart end at 101.5.
  std::printf("extent: longitude %.9f .. %.9f, latitude %.9f .. %.9f degrees\n", v.lon0,
              v.lon0 + (v.nLon - 1) * v.dLon, v.lat0, v.lat0 + (v.nLat - 1) * v.dLat);
}

// "D" or "D,DY", each within the calculator's range.
bool parseSpacing(const std::string& text, double* dx, double* dy, std::string* error) {
  const std::size_t comma = text.find(',');
  // The whole string must be consumed, so "5m" and an empty part are refused; "1,2,3" is too,
  // since reading its second part "2,3" stops at the comma.
  auto number = [](const std::string& s, double* out) {
    char* end = nullptr;
    *out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
  };
  // Without a comma the position is npos, and substr then takes the whole text; a single D serves
  // both directions.
  const std::string first = text.substr(0, comma);
  const std::string second = comma == std::string::npos ? first : text.substr(comma + 1);
  if (!number(first, dx) || !number(second, dy)) {
    *error = "--spacing must be D or D,DY (numbers in the units of the coordinate system)";
    return false;
  }
  // Written as a negated range so that NaN, which strtod accepts, is refused: each comparison with
  // it is false.
  if (!(*dx >= kMinSpacing && *dx <= kMaxSpacing) || !(*dy >= kMinSpacing && *dy <= kMaxSpacing)) {
    *error = "--spacing must lie between 0.000001 and 9999999";
    return false;
  }
  return true;
}

// "cannot write PATH", with the system's reason when there is one.
std::string writeFailure(const std::string& path, int error) {
  return "cannot write " + path + (error != 0 ? std::string(": ") + std::strerror(error) : "");
}

// A refusal when the output is one of the inputs (the same file, by any name),
// else empty.
std::string outputIsAnInput(const std::string& output, std::initializer_list<std::string> inputs) {
  for (const std::string& input : inputs)
    if (sameFile(input, output))
      return output + " is the input file " + input + ": write the result to another file";
  return {};
}

// The order is checks, build, clearing, a test of the points and then saving, so a refusal before
// Save2File leaves the output file as it was. result.positions and result.residuals are indexed
// like points, with empty entries for points that have none.
int runBuild(const BuildOptions& options) {
  if (const std::string refusal = outputIsAnInput(options.output, {options.input});
      !refusal.empty())
    return fail(refusal);
  CQaGeoCvt cvt;
  std::string error;
  TableSettings table;
  if (!resolveTableOptions(options.table, &table, &error) ||
      !loadNamedSystem(options.crs, &cvt, &error))
    return fail(error);
  const auto file = readHeightTable(options.input, table, cvt, &error);
  if (!file) return fail("cannot read control points: " + error);
  qageocvt::PlaneExtent extent;
  for (const qageocvt::HeightControlPoint& point : file->points) extent.add(point.grdX, point.grdY);
  const double spacing = qageocvt::defaultGridSpacing(extent);
  // parseSpacing replaces both values when --spacing is given; otherwise the default from the
  // extent serves for x and y alike.
  double disX = spacing, disY = spacing;
  if (!options.spacing.empty() && !parseSpacing(options.spacing, &disX, &disY, &error))
    return fail(error);

  const std::vector<qageocvt::HeightControlPoint>& points = file->points;
  CQaAltCvt grid;
  const qageocvt::GridBuildResult result =
      qageocvt::buildGridFromControlPoints(points, cvt, disX, disY, &grid);
  if (result.status != qageocvt::GridBuildStatus::built)
    return fail(qageocvt::gridBuildRefusal(result, points, options.crs));
  // Values are counted at 4 bytes each, so 250000000 of them are reported as 1000 MB; the integer
  // division rounds down.
  if (result.unallocatedValues > 0)
    return fail("not enough memory for the grid's " + std::to_string(result.unallocatedValues) +
                " values (" + std::to_string(result.unallocatedValues * 4 / 1000000) +
                " MB); a larger --spacing makes a smaller grid; nothing written");
  // Taken before any nodes are cleared, so its limits and noValue are those of the grid as built;
  // the code below uses its geometry and node memory.
  const GridSummary summary = summarise(grid);
  if (summary.view.values.empty()) {
    char spacing[64];
    std::snprintf(spacing, sizeof spacing, "%g x %g", disX, disY);
    return fail(std::string("the control points give no grid (a spacing of ") + spacing +
                " is below 0.00001 degree, or the grid would be too large)");
  }
  // Points without a position cannot shape the hull and are left out, so this list can be shorter
  // than points and must not be indexed with k.
  std::vector<PlanePoint> positions;
  for (const auto& position : result.positions)
    if (position) positions.push_back({position->lon, position->lat});
  // Both calls return the count. The clearing one is given summary.values, the grid's own memory,
  // so it has to run before Save2File for the file to hold the cleared nodes.
  const long long beyondHull = options.fillMean
                                   ? countNodesBeyondHull(summary.view, positions)
                                   : clearNodesBeyondHull(summary.view, positions, summary.values);
  // This runs after the clearing, so it tests the nodes as they will be saved: each point with a
  // position must still get a correction, under the same node rule that the picture's residuals
  // use.
  for (std::size_t k = 0; k < points.size(); ++k)
    if (const auto& p = result.positions[k];
        p && !qageocvt::interpolateCorrectionDegrees(summary.view, p->lon, p->lat,
                                                     qageocvt::NodeRule::geoid))
      return fail("point " + points[k].id +
                  " gets no correction from the grid built from it (it lies next to nodes "
                  "without value, such as corrections beyond 1000 m); nothing written");
  // Success is told by Save2File's return value; clearing errno first keeps the reason of some
  // earlier call out of the message.
  errno = 0;
  if (grid.Save2File(options.output.c_str()) != 1) return fail(writeFailure(options.output, errno));
  std::printf("spacing requested: %g x %g (coordinate units)\n", disX, disY);
  printGeometry(summary);
  if (options.fillMean)
    std::printf(
        "nodes more than one cell outside the points' hull: %lld, holding the mean "
        "correction\n",
        beyondHull);
  else
    std::printf("nodes more than one cell outside the points' hull: %lld, without value\n",
                beyondHull);
  std::printf("residuals (grid correction minus point correction, m):\n");
  double sum = 0;
  int count = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const auto& residual = result.residuals[k];
    if (!residual) continue;
    std::printf("  %-16s %.6f\n", points[k].id.c_str(), *residual);
    sum += *residual * *residual;
    ++count;
  }
  // Residuals 0.003 and -0.004 give sqrt(0.000025 / 2) = 0.003536. With none counted the guard
  // prints 0 and avoids a division by zero.
  std::printf("RMS of %d residuals: %.6f m\n", count, count ? std::sqrt(sum / count) : 0.0);
  std::printf("written: %s\n", options.output.c_str());
  return kAllConverted;
}

int runInfo(const InfoOptions& options) {
  CQaAltCvt grid;
  std::string error;
  if (!qageocvt::loadHeightGrid(options.grid, &grid, &error)) return fail(error);
  const GridSummary s = summarise(grid);
  printGeometry(s);
  // Skipped when no node has a value, as the limits would then be the initial zeros.
  if (s.noValue < static_cast<long long>(s.view.values.size()))
    std::printf("values: %.6f .. %.6f\n", s.minValue, s.maxValue);
  std::printf("nodes without value (beyond 1000 m, 9998 included, or not finite): %lld of %zu\n",
              s.noValue, s.view.values.size());
  if (const std::optional<BorderFill> fill = borderFill(s.view))
    std::printf(
        "nodes holding the border's value %.6f, a fill (grid build --fill-mean fills "
        "beyond the control points with their mean): %lld of %zu\n",
        fill->value, fill->nodes, s.view.values.size());
  return kAllConverted;
}

// The formats grid export writes, by the output's extension.
bool isGtxName(const std::string& path) {
  // The comparison ignores case, so A.GTX passes. A name that is just ".gtx" counts as a name
  // without extension and is refused.
  std::string extension = std::filesystem::path(path).extension().string();
  // tolower needs a value in unsigned char's range; a plain char may be negative for bytes beyond
  // ASCII.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".gtx";
}

int runExport(const ExportOptions& options) {
  if (!isGtxName(options.output))
    return fail("cannot tell the format of " + options.output +
                ": grid export writes GTX files, named *.gtx");
  if (const std::string refusal = outputIsAnInput(
          options.output, {options.grid, options.surface.surface, options.surface.points});
      !refusal.empty())
    return fail(refusal);
  // A surface takes its own path: no grid is loaded here, and the result of runSurfaceExport
  // becomes the exit code.
  if (!options.surface.surface.empty()) {
    SurfaceExportOptions surface = options.surface;
    surface.output = options.output;
    return runSurfaceExport(surface);
  }
  CQaAltCvt grid;
  std::string error;
  if (!qageocvt::loadHeightGrid(options.grid, &grid, &error)) return fail(error);
  const GridSummary s = summarise(grid);
  // writeGtxFile returns 0 on success and otherwise an error number that strerror turns into the
  // reason.
  if (const int problem = qageocvt::writeGtxFile(options.output, s.view))
    return fail("cannot write " + options.output + ": " + std::strerror(problem));
  printGeometry(s);
  std::printf("nodes without value (written as %g): %lld\n", qageocvt::kGtxNoData, s.noValue);
  std::printf("written: %s\n", options.output.c_str());
  return kAllConverted;
}

// The control points in grid coordinates, each with its residual against the
// grid (the grid's correction minus the point's own, as `grid build` lists them).
bool readPicturePoints(const PlotOptions& options, const qageocvt::GridView& grid,
                       std::vector<PicturePoint>* out, std::string* error) {
  CQaGeoCvt cvt;
  if (!loadNamedSystem(options.crs, &cvt, error)) return false;
  // plot has no table options, so the file is read with the default settings.
  const auto file = readHeightTable(options.points, TableSettings{}, cvt, error);
  if (!file) {
    *error = "cannot read control points: " + *error;
    return false;
  }
  // A point that cannot be converted is reported and skipped, while the refusals above come before
  // the first push_back and leave *out unchanged.
  for (const qageocvt::HeightControlPoint& point : file->points) {
    if (!point.hasGrdX) continue;  // a row without a position is no control point
    double lon = 0, lat = 0, h = 0;
    if (!cvt.Cvt_Prj2LBH(point.grdX, point.grdY, point.grdZ, &lon, &lat, &h)) {
      std::fprintf(stderr, "geocvt: point %s cannot be converted; not drawn\n", point.id.c_str());
      continue;
    }
    if (options.labels && !isShowable(point.id))
      std::fprintf(stderr,
                   "geocvt: point %s: its ID holds bytes that are not UTF-8 or control "
                   "characters; labelled with U+FFFD in their place (%s)\n",
                   showable(point.id).c_str(), options.points.c_str());
    // The picture gets degrees, while the interpolation below gets the radians. A correction of
    // 12.34 against h = 50 and altZ = 37.7 leaves 12.34 - 12.3 = 0.04; where the grid gives no
    // correction the residual stays empty.
    PicturePoint p{lon * qageocvt::kRadToDeg, lat * qageocvt::kRadToDeg, point.id, {}};
    // The grid's unit rule applies to the radians as it does in the library.
    if (const auto n = qageocvt::interpolateCorrection(grid, lon, lat, qageocvt::NodeRule::geoid))
      p.residual = *n - (h - point.altZ);
    out->push_back(std::move(p));
  }
  return true;
}

// Text without a separator is returned whole; "data/a.dat" gives "a.dat".
std::string fileName(const std::string& path) {
  const std::size_t slash = qageocvt::lastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int runPlot(const PlotOptions& options) {
  const std::optional<PlotFormat> format = plotFormatFor(options.output);
  if (!format)
    return fail("cannot tell the picture's format from " + options.output +
                ": the output must end in .png, .svg or .pdf");
  if (const std::string refusal =
          outputIsAnInput(options.output, {options.grid, options.points, options.crs});
      !refusal.empty())
    return fail(refusal);
  CQaAltCvt grid;
  std::string error;
  if (!qageocvt::loadHeightGrid(options.grid, &grid, &error)) return fail(error);
  const GridSummary s = summarise(grid);
  // picture.grid refers to the nodes held by grid, so grid has to live until renderGridPicture has
  // returned.
  GridPicture picture{.grid = s.view,
                      .name = fileName(options.grid),
                      .system = {},
                      .palette = options.palette,
                      .points = {},
                      .labels = options.labels,
                      .minValue = s.minValue,
                      .maxValue = s.maxValue,
                      .noValue = s.noValue};
  // Without points, --crs just names the system in the picture; with points, readPicturePoints
  // loads it again to convert their positions.
  if (!options.crs.empty()) {
    qageocvt::ConversionSystem system;
    if (!qageocvt::loadSystem(options.crs, &system, &error)) return fail(error);
    picture.system = describeNamedSystem(system);
  }
  if (!options.points.empty() && !readPicturePoints(options, s.view, &picture.points, &error))
    return fail(error);
  if (!isShowable(picture.name))
    std::fprintf(stderr,
                 "geocvt: the grid's file name holds bytes that are not UTF-8 or control "
                 "characters; titled %s\n",
                 showable(picture.name).c_str());
  // The picture's bytes are complete in memory before replaceFile is called, so a failed rendering
  // does not touch the output file.
  const std::optional<std::string> bytes = renderGridPicture(picture, *format, &error);
  if (!bytes) return fail(error);
  if (!qageocvt::replaceFile(options.output, *bytes))
    return fail(writeFailure(options.output, errno));
  // The result is used without a test for end(), which holds because --palette can yield only
  // values of kPalettes and the default is one of them; a new default has to be in the map too.
  const auto palette = std::find_if(kPalettes.begin(), kPalettes.end(),
                                    [&](const auto& p) { return p.second == options.palette; });
  std::printf(
      "colours (%s): %.6f .. %.6f m; %lld nodes without value (blank); %zu control points\n",
      palette->first.c_str(), s.minValue, s.maxValue, s.noValue, picture.points.size());
  std::printf("written: %s\n", options.output.c_str());
  return kAllConverted;
}

}  // namespace

void addGridCommand(CLI::App& app, int* exitCode) {
  CLI::App* grid = app.add_subcommand("grid", "Height-correction grids (GeoID files)");
  // Exactly one subcommand has to be given, so one callback sets *exitCode per run.
  grid->require_subcommand(1);

  // Options are bound to the struct's fields and filled after this function has returned; the
  // callback's copy of the shared pointer keeps the struct alive. The other subcommands do the
  // same.
  auto build = std::make_shared<BuildOptions>();
  CLI::App* b = grid->add_subcommand(
      "build",
      "Build a grid from control points \"ID GrdX GrdY GrdZ AltZ\" (GrdZ ellipsoidal, AltZ "
      "local height; a first line with their count, or a CSV whose columns --columns "
      "chooses: the table options of convert apply); prints its geometry and every point's "
      "residual. Nodes more than one cell outside the points' convex hull are left without "
      "value, so that convert --geoid reports \"no correction\" there rather than a height "
      "from the mean.");
  b->add_option("--crs", build->crs, std::string("System of GrdX, GrdY: ") + kSystemForms)
      ->required();
  b->add_option("-i,--input", build->input, "Control-point table; -: standard input")->required();
  addTableOptions(b, &build->table,
                  "The columns of GrdX,GrdY,GrdZ,AltZ, with an ID column first or without, by "
                  "header name or number from 1");
  b->add_option("--spacing", build->spacing,
                "Node spacing D or D,DY in the units of GrdX, GrdY (default: a thirtieth of "
                "the smaller extent)");
  b->add_option("-o,--output", build->output, "GeoID file to write")->required();
  b->add_flag("--fill-mean", build->fillMean,
              "Fill the nodes outside the hull with the points' mean correction instead, as the "
              "library and the calculator dialog do (corrections there are guesses: a metre or "
              "more off a few cells out)");
  b->callback([build, exitCode] { *exitCode = runBuild(*build); });

  auto info = std::make_shared<InfoOptions>();
  CLI::App* i = grid->add_subcommand(
      "info",
      "Geometry, value range, the count of nodes without value and of nodes holding a fill");
  i->add_option("grid", info->grid, "GeoID file")->required();
  i->callback([info, exitCode] { *exitCode = runInfo(*info); });

  auto exporting = std::make_shared<ExportOptions>();
  CLI::App* e = grid->add_subcommand(
      "export",
      "Write a grid as GTX, the format of PROJ's vgridshift and GDAL (nodes without value as "
      "GTX's no-data value -88.8888); or, with --height-fit, a height-anomaly surface sampled "
      "into one over its control points' extent, since PROJ has no operation for the surface");
  CLI::Option* gridFile = e->add_option("grid", exporting->grid, "GeoID file");
  CLI::Option* surface = e->add_option(
      "--height-fit", exporting->surface.surface,
      "Height-anomaly surface written by geocvt height-fit solve -o, in place of a grid");
  // The parser refuses both sources together, but nothing here demands one of them; the callback
  // below does.
  gridFile->excludes(surface);
  e->add_option("-i,--input", exporting->surface.points,
                "With --height-fit: its control points (\"ID x y h H\" in the surface's "
                "system), whose extent the grid covers")
      ->needs(surface);
  e->add_option("--spacing", exporting->surface.spacing,
                "With --height-fit: the grid's spacing in degrees")
      ->default_val(0.01)
      ->capture_default_str()
      ->needs(surface);
  e->add_option("-o,--output", exporting->output, "GTX file to write (*.gtx)")->required();
  e->callback([exporting, exitCode] {
    // Equal emptiness means neither source or both. needs(surface) works in one direction: -i
    // requires --height-fit, but a surface without -i passes the parser and is refused here.
    if (exporting->grid.empty() == exporting->surface.surface.empty())
      *exitCode = fail("grid export takes a GeoID file or --height-fit SURFACE -i POINTS");
    else if (!exporting->surface.surface.empty() && exporting->surface.points.empty())
      *exitCode = fail("--height-fit needs -i, the control points whose extent the grid covers");
    else
      *exitCode = runExport(*exporting);
  });

  auto plot = std::make_shared<PlotOptions>();
  CLI::App* p = grid->add_subcommand(
      "plot",
      "Draw a grid for a report: coloured cells (north up; nodes without value blank), axes, a "
      "colour bar in metres, a title; with --points the control points as rings and their convex "
      "hull dashed (outside it grid build's nodes hold no value, or the mean with --fill-mean).");
  p->add_option("grid", plot->grid, "GeoID file")->required();
  p->add_option("-o,--output", plot->output, "Picture to write: .png, .svg or .pdf")->required();
  CLI::Option* points =
      p->add_option("--points", plot->points, "Control-point file whose points are drawn");
  CLI::Option* crs = p->add_option(
      "--crs", plot->crs,
      std::string("System of the grid and the points, named in the subtitle: ") + kSystemForms);
  CLI::Option* labels = p->add_flag(
      "--labels", plot->labels,
      "Label each point with its id and residual in metres: the grid's interpolated correction "
      "at the point minus the point's own correction (GrdZ - AltZ), as grid build lists them");
  // The needs form a chain, labels to points to system: a residual needs a point, and a point
  // needs the system that turns its coordinates into longitude and latitude.
  points->needs(crs);
  labels->needs(points);
  p->add_option("--palette", plot->palette,
                "Colours of the values: viridis (default; dark purple, blue, green, yellow, "
                "lightness rising evenly), cividis (dark blue to yellow, alike for the "
                "colour-blind) or rainbow (blue, cyan, green, yellow, red)")
      ->transform(CLI::CheckedTransformer(kPalettes, CLI::ignore_case));
  p->callback([plot, exitCode] { *exitCode = runPlot(*plot); });
}

}  // namespace geocvt
