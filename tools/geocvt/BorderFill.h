// The fill of a height grid: one value that most of the grid's border holds.
// grid build --fill-mean (like the library's grid computation) fills every node
// that no triangle reaches with the control points' mean correction, and no
// triangle reaches the margin around the points; so the border tells the fill.
#pragma once

#include <optional>

#include "height/GridInterpolation.h"

namespace geocvt {

struct BorderFill {
  float value = 0;
  long long nodes = 0;  // in the whole grid
};

// A value (with value, nodeHasValue) that more than half of the nodes on the
// grid's border hold, and the number of nodes of the grid holding it; none when
// the border holds no such value or the grid has no cell.
std::optional<BorderFill> borderFill(const qageocvt::GridView& grid);

}  // namespace geocvt
