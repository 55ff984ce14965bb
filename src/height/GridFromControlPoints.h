// The height-correction grid computed from control points that carry both an
// ellipsoidal height (GrdZ) and a local height (AltZ).
//
// The points (GrdX, GrdY in the calculator's coordinate system) are converted to
// longitude and latitude, triangulated (Delaunay) in micro-radians from a base
// point, and the triangles are rasterised into a grid (Tin2Dem, margin 2) whose
// spacing is the requested spacing in coordinate units (disX, disY) turned into
// angles by the ratio of angular to coordinate extent, cut to multiples of
// 0.00001 degree. Nodes that no triangle reaches hold the mean correction, except
// the nodes next to a control point, which hold that point's correction. The grid
// goes to the caller's CQaAltCvt (in degrees), and each control point's residual
// (the grid's correction at the point minus the point's own correction) goes into
// its ResZ cell with six decimals.
// disX and disY must be positive (the callers check their range).
#pragma once

#include <string>

#include "height/HeightPointTable.h"

class CQaAltCvt;
class CQaGeoCvt;

namespace qageocvt {

inline constexpr char kTooFewPointsMessage[] =
    "Points less 3 ,Please append more points.\n"
    "点数少于3个点，无法解算，请继续加入点。";
inline constexpr char kPointNotConvertibleMessage[] =
    "[1]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";
inline constexpr char kTooFewPositionsMessage[] =
    "[2]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";
inline constexpr char kTriangulationFailedMessage[] =
    "[3]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";

struct GridBuildResult {
  // The message to show (one of the four above), or null when the run went
  // through. When it is set, nothing was changed.
  const char* message = nullptr;
  // With kPointNotConvertibleMessage: the index of the row that failed.
  int row = -1;
  // With kTriangulationFailedMessage: the triangulator's explanation.
  std::string detail;
};

// Runs the computation on the table. Fewer than 3 rows: kTooFewPointsMessage. A
// point that the coordinate system cannot convert (or that converts to a
// non-finite position or correction): kPointNotConvertibleMessage. Fewer than
// three distinct positions, or all GrdX (or all GrdY) equal, so that the points
// span no area: kTooFewPositionsMessage. A failed triangulation:
// kTriangulationFailedMessage. Otherwise the grid replaces the one in *grid
// (an empty grid when the rasterisation produced none) and the ResZ cells of the
// control points are rewritten. Console lines go to the diagnostics sink.
GridBuildResult buildGridFromControlPoints(HeightPointTable& rows, const CQaGeoCvt& cvt,
                                           double disX, double disY, CQaAltCvt* grid);

}  // namespace qageocvt
