// The height calculator's point list as plain data: one row of cell texts per
// control point, the way the list control shows them.
//
//   column 0 ID    point name
//   column 1 GrdX  x in the coordinate system of the calculator
//   column 2 GrdY  y in that system
//   column 3 GrdZ  ellipsoidal height
//   column 4 AltZ  local height
//   column 5 ResZ  residual written by the grid computation
// A row whose GrdX cell is empty is not a control point.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qageocvt {

enum HeightColumn : int {
  kHeightId = 0,
  kHeightGrdX = 1,
  kHeightGrdY = 2,
  kHeightGrdZ = 3,
  kHeightAltZ = 4,
  kHeightResZ = 5,
  kHeightColumnCount = 6
};

using HeightPointRow = std::array<std::string, kHeightColumnCount>;
using HeightPointTable = std::vector<HeightPointRow>;

}  // namespace qageocvt
