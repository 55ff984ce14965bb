#include "ConvertChain.h"

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "ParameterFiles.h"

namespace geocvt {

bool buildConvertChain(const ConvertOptions& options, ConvertChain* chain, std::string* error) {
  CQaGeoCvt source;
  if (!loadCoordinateSystem(options.from, &source, error) ||
      !loadCoordinateSystem(options.to, &chain->destination, error))
    return false;
  CQaPar7Cvt par7;
  if (!options.par7.empty() && !loadPar7(options.par7, &par7, error)) return false;
  const qageocvt::DatumDirection direction = options.par7Inverse ? qageocvt::DatumDirection::inverse
                                             : options.firstOrder
                                                 ? qageocvt::DatumDirection::firstOrderForward
                                                 : qageocvt::DatumDirection::exactForward;
  CQaAltCvt grid;
  if (!options.geoid.empty() && !loadHeightGrid(options.geoid, &grid, error)) return false;
  const qageocvt::HeightStep step = options.height == "local" ? qageocvt::HeightStep::toLocal
                                                              : qageocvt::HeightStep::toEllipsoidal;
  chain->transformer.emplace(source, chain->destination, options.par7.empty() ? nullptr : &par7,
                             direction, options.geoid.empty() ? nullptr : &grid, step);
  if (!options.geoid.empty() && !chain->transformer->hasHeightStep()) {
    *error = "--geoid needs a destination with heights (not geocentric)";
    return false;
  }
  return true;
}

CLI::Option* addChainOptions(CLI::App* command, ChainOptions* options) {
  command->add_option("--from", options->from, "Coordinate-system file (.gcd) of the input points")
      ->required();
  command->add_option("--to", options->to, "Coordinate-system file (.gcd) of the output points")
      ->required();
  CLI::Option* par7 = command->add_option(
      "--par7", options->par7,
      "Seven-parameter file ([Param7Inf]) applied between the two geocentric systems in the "
      "direction that geocvt par7 solve finds them: its --src is --from, its --dst is --to");
  command
      ->add_flag("--par7-inverse", options->par7Inverse,
                 "Apply the seven parameters the other way (from the solve's --dst to its --src)")
      ->needs(par7);
  command
      ->add_flag("--first-order", options->firstOrder,
                 "Apply the seven parameters from --from to --to with the library's first-order "
                 "reverse (Cvt_WCXYZ2LCXYZ) instead of the exact inverse of the forward formula")
      ->needs(par7);
  CLI::Option* geoid =
      command->add_option("--geoid", options->geoid,
                          "Height-correction grid (GeoID file, .grd/.bin) for the output heights");
  CLI::Option* height =
      command
          ->add_option("--height", options->height,
                       "With --geoid: 'local' turns the output's ellipsoidal heights into local "
                       "heights (minus the correction), 'ellipsoidal' takes them as local "
                       "heights and adds it. A point outside the grid fails with \"no "
                       "correction\".")
          ->check(CLI::IsMember({"local", "ellipsoidal"}));
  geoid->needs(height);
  height->needs(geoid);
  return geoid;
}

}  // namespace geocvt
