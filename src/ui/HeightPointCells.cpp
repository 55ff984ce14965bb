/*
 * Converts height control points between the cell texts of a list and the numbers of the grid
 * computation. Residuals come back by position, so the rows must keep the order and number they
 * had when heightPoints read them. Saving writes the cell texts themselves, with no detour through
 * numbers.
 */
#include "ui/HeightPointCells.h"

#include <cstdlib>

#include "platform/ControlPointLines.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr int kCoordinateDecimals = 10;
constexpr int kHeightDecimals = 6;

constexpr char kTooFewPoints[] =
    "Points less 3 ,Please append more points.\n"
    "点数少于3个点，无法解算，请继续加入点。";
// The three texts from here on differ only in the bracketed number, which tells the failed step.
constexpr char kPointNotConvertible[] =
    "[1]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";
constexpr char kTooFewPositions[] =
    "[2]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";
constexpr char kTriangulationFailed[] =
    "[3]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";

}  // namespace

HeightPointTable heightRows(std::span<const HeightControlPoint> points) {
  HeightPointTable rows;
  rows.reserve(points.size());
  // The cells are filled by position, so their order here must match HeightColumn.
  for (const HeightControlPoint& p : points)
    rows.push_back({p.id, formatFixed(p.grdX, kCoordinateDecimals),
                    formatFixed(p.grdY, kCoordinateDecimals), formatFixed(p.grdZ, kHeightDecimals),
                    formatFixed(p.altZ, kHeightDecimals), std::string()});
  return rows;
}

std::vector<HeightControlPoint> heightPoints(const HeightPointTable& rows) {
  std::vector<HeightControlPoint> points;
  points.reserve(rows.size());
  // A row without GrdX is not dropped but becomes a point whose last member is false; this keeps
  // point and row indices equal for the residuals.
  for (const HeightPointRow& row : rows)
    points.push_back({row[kHeightId], std::atof(row[kHeightGrdX].c_str()),
                      std::atof(row[kHeightGrdY].c_str()), std::atof(row[kHeightGrdZ].c_str()),
                      std::atof(row[kHeightAltZ].c_str()), !row[kHeightGrdX].empty()});
  return points;
}

void writeHeightResiduals(const GridBuildResult& result, HeightPointTable& rows) {
  // Stops at the shorter list, and a row without a residual keeps its cell text.
  for (std::size_t r = 0; r < rows.size() && r < result.residuals.size(); ++r)
    if (const auto& residual = result.residuals[r])
      rows[r][kHeightResZ] = formatFixed(*residual, kHeightDecimals);
}

const char* gridBuildMessage(GridBuildStatus status) {
  // Having no default label lets compilers warn when a new status is not handled.
  switch (status) {
    case GridBuildStatus::tooFewPoints:
      return kTooFewPoints;
    case GridBuildStatus::pointNotConvertible:
      return kPointNotConvertible;
    case GridBuildStatus::tooFewPositions:
      return kTooFewPositions;
    case GridBuildStatus::triangulationFailed:
      return kTriangulationFailed;
    case GridBuildStatus::built:
      break;
  }
  return nullptr;
}

bool saveHeightRows(const char* path, const HeightPointTable& rows) {
  std::vector<std::vector<std::string>> lines;
  // The end of the range is exclusive: kHeightAltZ + 1 is 5, which copies cells 0 to 4 and leaves
  // out the residual.
  for (const HeightPointRow& row : rows)
    if (!row[kHeightGrdX].empty()) lines.emplace_back(row.begin(), row.begin() + kHeightAltZ + 1);
  return writeControlPointLines(path, lines);
}

}  // namespace qageocvt
