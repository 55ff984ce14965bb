// The height calculator's point list as cell texts, the way the list control
// shows them, and the moves between those cells and the typed computation:
//
//   column 0 ID    point name
//   column 1 GrdX  x in the coordinate system of the calculator
//   column 2 GrdY  y in that system
//   column 3 GrdZ  ellipsoidal height
//   column 4 AltZ  local height
//   column 5 ResZ  residual written by the grid computation
//
// Numbers are read from the cells as atof reads them (0 for an empty or
// non-numeric cell); a row whose GrdX cell is empty is not a control point.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "height/GridFromControlPoints.h"
#include "height/HeightControlPoint.h"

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

// One row per point: GrdX and GrdY written "%.10lf", GrdZ and AltZ "%.6lf", ResZ empty.
HeightPointTable heightRows(std::span<const HeightControlPoint> points);

// One point per row, in list order.
std::vector<HeightControlPoint> heightPoints(const HeightPointTable& rows);

// Writes the residuals of a built grid into the ResZ cells ("%.6lf") of the
// control points; other rows keep theirs.
void writeHeightResiduals(const GridBuildResult& result, HeightPointTable& rows);

// The message shown for a computation that did not build a grid (English and
// Chinese halves); null when it built one.
const char* gridBuildMessage(GridBuildStatus status);

// Writes every row with a GrdX cell (ID to AltZ) as a plain point line, each cell
// followed by " \t", through a temporary file; false when the file could not be
// written (it is then left as it was).
bool saveHeightRows(const char* path, const HeightPointTable& rows);

}  // namespace qageocvt
