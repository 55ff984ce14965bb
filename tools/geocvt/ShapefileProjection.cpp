/*
 * Asks the registry to describe a system and hands back the ESRI WKT, or nothing when there is no
 * description.
 */
#include "ShapefileProjection.h"

#include "registry/SystemToProj.h"

namespace geocvt {

std::string standardProjection(const CQaGeoCvt& system, const std::string& definition) {
  std::string error;
  const auto description = qageocvt::describeInRegistry(system, definition, &error);
  return description ? description->esriWkt : std::string();
}

}  // namespace geocvt
