/*
 * Settles which system a shapefile is converted from before any conversion starts. An omitted
 * source becomes the path of the .prj, which is not loaded here. A given source is loaded beside
 * the .prj and the two are compared, and a difference is refused.
 */
#include "ShapefileSource.h"

#include "ConvertChain.h"
#include "ShapefileInput.h"
#include "platform/FileIo.h"
#include "registry/SystemInput.h"
#include "registry/SystemToProj.h"

namespace geocvt {
namespace {

// The same system: the same parameter set and, where both name their datum,
// the same datum.
bool sameSystem(const qageocvt::ConversionSystem& a, const qageocvt::ConversionSystem& b) {
  return qageocvt::sameSystem(a.cvt, b.cvt) &&
         (a.datum.empty() || b.datum.empty() || a.datum == b.datum);
}

}  // namespace

bool resolveShapefileSource(ConvertOptions* options, std::string* error) {
  const std::string prj = shapefileSibling(options->input, "prj");
  const bool hasPrj = qageocvt::pathExists(prj.c_str());
  if (options->from.empty()) {
    if (!hasPrj) {
      *error = "--from is required: " + options->input + " has no .prj (" + prj + ")";
      return false;
    }
    options->from = prj;
    return true;
  }
  // With no .prj, or one to be ignored, the given source stands as it is and is not loaded here.
  if (!hasPrj || options->ignorePrj) return true;
  qageocvt::ConversionSystem given, recorded;
  if (!qageocvt::loadSystem(options->from, &given, error)) return false;
  // An unreadable .prj leaves nothing to compare with, so it is refused too; the hint is appended
  // to keep the loader's reason.
  if (!qageocvt::loadSystem(prj, &recorded, error)) {
    *error += "; give --ignore-prj to convert from --from alone";
    return false;
  }
  if (sameSystem(given, recorded)) return true;
  *error = "--from " + given.name + " (" + describeNamedSystem(given) + ") is not the system of " +
           prj + " (" + describeNamedSystem(recorded) +
           "); give --ignore-prj to convert from --from anyway";
  return false;
}

}  // namespace geocvt
