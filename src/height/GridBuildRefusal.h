// Why the grid computation built no grid, in the words that geocvt and the
// Python module show (the calculator's own message first, then the cause).
#pragma once

#include <span>
#include <string>

#include "height/GridFromControlPoints.h"

namespace qageocvt {

// points are those given to the computation, system names their coordinate
// system; empty for a built grid.
std::string gridBuildRefusal(const GridBuildResult& result,
                             std::span<const HeightControlPoint> points, const std::string& system);

}  // namespace qageocvt
