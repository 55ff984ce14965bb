#include "ProjCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "ExitCode.h"
#include "ParameterFiles.h"
#include "ProjPipeline.h"

namespace geocvt {
namespace {

struct ProjOptions {
  std::string from;
  std::string to;
  std::string par7;
  bool par7Inverse = false;
  bool firstOrder = false;
  std::string geoid;
  std::string height;
  std::string gtx;
};

Par7Direction directionOf(const ProjOptions& options) {
  if (options.par7Inverse) return Par7Direction::forward;
  if (options.firstOrder) return Par7Direction::firstOrderReverse;
  return Par7Direction::exactReverse;
}

int runProj(const ProjOptions& options) {
  ProjSystem source{options.from, {}, {}}, destination{options.to, {}, {}};
  std::string error;
  if (!loadCoordinateSystem(options.from, &source.cvt, &error, &source.lambertParallels) ||
      !loadCoordinateSystem(options.to, &destination.cvt, &error, &destination.lambertParallels))
    return fail(error);

  std::optional<ProjDatumStep> datum;
  if (!options.par7.empty()) {
    datum.emplace();
    if (!loadPar7(options.par7, &datum->par7, &error)) return fail(error);
    datum->direction = directionOf(options);
  }
  std::optional<ProjHeightStep> height;
  if (!options.geoid.empty()) {
    CQaAltCvt grid;
    if (!loadHeightGrid(options.geoid, &grid, &error)) return fail(error);
    const std::string gtx =
        !options.gtx.empty()
            ? options.gtx
            : std::filesystem::path(options.geoid).replace_extension(".gtx").string();
    height = ProjHeightStep{gtx, options.height == "local"};
  }

  const auto pipeline = buildProjPipeline(source, destination, datum, height, &error);
  if (!pipeline) return fail(error);
  std::printf("%s\n", pipeline->c_str());
  if (height && !std::filesystem::exists(height->gtxPath))
    std::fprintf(stderr,
                 "geocvt: %s does not exist yet: write it with geocvt grid export %s -o %s\n",
                 height->gtxPath.c_str(), options.geoid.c_str(), height->gtxPath.c_str());
  return kAllConverted;
}

}  // namespace

void addProjCommand(CLI::App& app, int* exitCode) {
  auto options = std::make_shared<ProjOptions>();
  CLI::App* cmd = app.add_subcommand(
      "proj",
      "Print the PROJ pipeline (for cct, cs2cs, pyproj, QGIS, GDAL) that performs the same "
      "conversion as geocvt convert with the same options.");
  cmd->add_option("--from", options->from, "Coordinate-system file (.gcd) of the input points")
      ->required();
  cmd->add_option("--to", options->to, "Coordinate-system file (.gcd) of the output points")
      ->required();
  auto* par7 = cmd->add_option("--par7", options->par7,
                               "Seven-parameter file ([Param7Inf]), applied as geocvt convert "
                               "applies it");
  cmd->add_flag("--par7-inverse", options->par7Inverse,
                "Apply the seven parameters the other way (from the solve's --dst to its --src)")
      ->needs(par7);
  cmd->add_flag("--first-order", options->firstOrder,
                "Apply the seven parameters with the library's first-order reverse")
      ->needs(par7);
  CLI::Option* geoid = cmd->add_option(
      "--geoid", options->geoid, "Height-correction grid (GeoID file, .grd/.bin) for the heights");
  CLI::Option* height =
      cmd->add_option("--height", options->height,
                      "With --geoid: 'local' subtracts the correction from the output's "
                      "ellipsoidal heights, 'ellipsoidal' adds it to local heights")
          ->check(CLI::IsMember({"local", "ellipsoidal"}));
  CLI::Option* gtx = cmd->add_option(
      "--gtx", options->gtx,
      "The GTX file that the pipeline's vgridshift reads (default: the --geoid path with the "
      "extension .gtx); write it with geocvt grid export");
  geoid->needs(height);
  height->needs(geoid);
  gtx->needs(geoid);
  cmd->callback([options, exitCode] { *exitCode = runProj(*options); });
}

}  // namespace geocvt
