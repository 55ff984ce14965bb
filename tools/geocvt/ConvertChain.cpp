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

}  // namespace geocvt
