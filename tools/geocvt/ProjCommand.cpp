/*
 * Loads the same conversion chain as the convert command and prints it as a PROJ pipeline instead
 * of running it. addProjCommand registers the options and a callback; when the subcommand is
 * parsed, the callback runs runProj and stores its exit code.
 */
#include "ProjCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "ConvertChain.h"
#include "ExitCode.h"
#include "conversion/ProjPipeline.h"

namespace geocvt {
namespace {

struct ProjOptions : ChainOptions {
  std::string gtx;
};

int runProj(const ProjOptions& options) {
  std::string error;
  const std::optional<qageocvt::Conversion> conversion = loadChain(options, &error);
  if (!conversion) return fail(error);
  // With --geoid models/area.bin and no --gtx this gives models/area.gtx; without either option it
  // stays empty.
  const std::string gtx =
      !options.gtx.empty() || options.geoid.empty()
          ? options.gtx
          : std::filesystem::path(options.geoid).replace_extension(".gtx").string();
  const auto pipeline = qageocvt::projPipeline(*conversion, gtx, &error);
  if (!pipeline) return fail(error);
  std::printf("%s\n", pipeline->c_str());
  // A missing grid is only a hint on standard error: the pipeline on standard output stays usable
  // in a pipe and the exit code still means success.
  if (conversion->height && !std::filesystem::exists(gtx))
    std::fprintf(stderr,
                 "geocvt: %s does not exist yet: write it with geocvt grid export %s -o %s\n",
                 gtx.c_str(), options.geoid.c_str(), gtx.c_str());
  return kAllConverted;
}

}  // namespace

void addProjCommand(CLI::App& app, int* exitCode) {
  // Shared with the callback, which runs after this function has returned; the parser also writes
  // into these fields.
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
