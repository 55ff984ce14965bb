#include "ProjCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "ConvertChain.h"
#include "ExitCode.h"
#include "ParameterFiles.h"
#include "ProjPipeline.h"

namespace geocvt {
namespace {

struct ProjOptions : ChainOptions {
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
  CLI::Option* geoid = addChainOptions(cmd, options.get());
  CLI::Option* gtx = cmd->add_option(
      "--gtx", options->gtx,
      "The GTX file that the pipeline's vgridshift reads (default: the --geoid path with the "
      "extension .gtx); write it with geocvt grid export");
  gtx->needs(geoid);
  cmd->callback([options, exitCode] { *exitCode = runProj(*options); });
}

}  // namespace geocvt
