/*
 * Turns control points into rows of cell texts and back, and turns the outcome of a calculation
 * into residual cells, messages and a saved file. par7Rows fills the list, par7Points reads it for
 * the calculation, and writePar7Residuals puts the results back. Rows and calculated points are
 * matched by index alone, so the rows must keep their order between par7Points and the functions
 * that take the calculation.
 */
#include "ui/Par7PointCells.h"

#include <cstdlib>

#include "platform/ControlPointLines.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr int kCoordinateDecimals = 10;
constexpr int kHeightDecimals = 6;
constexpr int kResidualDecimals = 9;

constexpr char kTooFewPoints[] =
    "Points less 3 ,Please append more points.\n点数少于3个点，无法解算，请继续加入点。";
constexpr char kTooFewPositions[] =
    "[2]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";

}  // namespace

// The cells hold rounded text, so a point read back from them can differ from the original: a
// height of 12.3456789 becomes "12.345679" and returns as 12.345679.
std::vector<Par7PointRow> par7Rows(std::span<const Par7ControlPoint> points) {
  std::vector<Par7PointRow> rows;
  rows.reserve(points.size());
  for (const Par7ControlPoint& p : points) {
    Par7PointRow row;
    row.cells[kColId] = p.id;
    row.cells[kColSrcX] = formatFixed(p.source.x, kCoordinateDecimals);
    row.cells[kColSrcY] = formatFixed(p.source.y, kCoordinateDecimals);
    row.cells[kColSrcZ] = formatFixed(p.source.z, kHeightDecimals);
    row.cells[kColDesX] = formatFixed(p.destination.x, kCoordinateDecimals);
    row.cells[kColDesY] = formatFixed(p.destination.y, kCoordinateDecimals);
    row.cells[kColDesZ] = formatFixed(p.destination.z, kHeightDecimals);
    rows.push_back(std::move(row));
  }
  return rows;
}

// Incomplete rows are converted too, none is skipped, so point r belongs to row r.
std::vector<Par7ControlPoint> par7Points(const std::vector<Par7PointRow>& rows) {
  std::vector<Par7ControlPoint> points;
  points.reserve(rows.size());
  for (const Par7PointRow& row : rows) {
    Par7ControlPoint p;
    p.id = row.cells[kColId];
    // The pointers must follow the column order from kColSrcX to kColDesZ, because v indexes the
    // pointers, the cells and the given flags alike. For v = 4 the cell is kColDesY and the target
    // is destination.y.
    double* values[] = {&p.source.x,      &p.source.y,      &p.source.z,
                        &p.destination.x, &p.destination.y, &p.destination.z};
    for (std::size_t v = 0; v < kPar7ValueCount; ++v) {
      const std::string& cell = row.cells[kColSrcX + v];
      *values[v] = std::atof(cell.c_str());
      // The number alone cannot show a missing value: an empty cell and "0" both read as 0, but
      // only "0" is marked as given.
      p.given[v] = !cell.empty();
    }
    points.push_back(std::move(p));
  }
  return points;
}

void writePar7Residuals(const Par7Calculation& calculation, std::vector<Par7PointRow>& rows) {
  // Stops at the shorter of the two lists, so neither is indexed past its end.
  for (std::size_t r = 0; r < rows.size() && r < calculation.points.size(); ++r) {
    const auto& residual = calculation.points[r].residual;
    rows[r].cells[kColResX] = residual ? formatFixed(residual->x, kResidualDecimals) : "";
    rows[r].cells[kColResY] = residual ? formatFixed(residual->y, kResidualDecimals) : "";
    rows[r].cells[kColResZ] = residual ? formatFixed(residual->z, kResidualDecimals) : "";
  }
}

std::string par7LeftOutMessage(const Par7Calculation& calculation,
                               const std::vector<Par7PointRow>& rows) {
  if (calculation.unusable.empty()) return {};
  std::string english, chinese;
  for (const std::size_t r : calculation.unusable) {
    // An index beyond the rows gives an empty ID instead of an out-of-range access.
    const std::string id = r < rows.size() ? rows[r].cells[kColId] : std::string();
    // Indices count from 0 and the shown rows from 1. Left-out indices 0 and 2 with IDs A and C
    // give "A (row 1), C (row 3)".
    const std::string number = std::to_string(r + 1);
    english += (english.empty() ? "" : ", ") + id + " (row " + number + ")";
    chinese += (chinese.empty() ? "" : "、") + id + "（第" + number + "行）";
  }
  return "Left out of the calculation, as their coordinates cannot be converted in their "
         "coordinate system: " +
         english + ".\n\n以下点的坐标无法在其坐标系中转换，未参加解算：" + chinese + "。";
}

// The texts are constants with static lifetime, so the caller must not free them.
const char* par7CalculationMessage(Par7CalculationStatus status) {
  switch (status) {
    case Par7CalculationStatus::tooFewPoints:
      return kTooFewPoints;
    // Points that determine no parameters are invalid points to the person at the list.
    case Par7CalculationStatus::tooFewPositions:
    case Par7CalculationStatus::illConditioned:
    case Par7CalculationStatus::notFinite:
      return kTooFewPositions;
    case Par7CalculationStatus::solved:
      break;
  }
  return nullptr;
}

Par7SaveResult savePar7Rows(const std::string& path, const std::vector<Par7PointRow>& rows) {
  if (rows.empty()) return Par7SaveResult::nothingToSave;
  std::vector<std::vector<std::string>> lines;
  // Rows without a srcX text are passed over. The end of the copied range is exclusive, so
  // kColDesZ + 1 takes the seven cells from ID to desZ and leaves the residuals out.
  for (const Par7PointRow& row : rows)
    if (!row.cells[kColSrcX].empty())
      lines.emplace_back(row.cells.begin() + kColId, row.cells.begin() + kColDesZ + 1);
  return writeControlPointLines(path.c_str(), lines) ? Par7SaveResult::written
                                                     : Par7SaveResult::failed;
}

}  // namespace qageocvt
