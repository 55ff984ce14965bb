/*
 * Turns the status of a grid computation into the message to show, adding the failing point's id
 * or the triangulator's own explanation where the status has one.
 */
#include "height/GridBuildRefusal.h"

namespace qageocvt {

std::string gridBuildRefusal(const GridBuildResult& result,
                             std::span<const HeightControlPoint> points,
                             const std::string& system) {
  switch (result.status) {
    case GridBuildStatus::tooFewPoints:
      return "Points less 3 ,Please append more points. (at least 3 are needed)";
    // The index counts every point given to the computation, including those it skipped, so the
    // same list must be passed here.
    case GridBuildStatus::pointNotConvertible:
      return "[1]The GPC is invalidate. (point " + points[result.point].id +
             " cannot be converted in " + system + ")";
    case GridBuildStatus::tooFewPositions:
      return "[2]The GPC is invalidate. (the points need three distinct positions spanning an "
             "area)";
    case GridBuildStatus::triangulationFailed:
      return "[3]The GPC is invalidate. (the points cannot be triangulated)\n" + result.detail;
    case GridBuildStatus::built:
      break;
  }
  return {};
}

}  // namespace qageocvt
