// The seven-parameter calculator's point list as cell texts, the way the list
// control shows them, and the moves between those cells and the typed
// calculation: ten cells per row, ID, srcX .. desZ, resX .. resZ.
//
// Numbers are read from the cells as atof reads them (0 for an empty or
// non-numeric cell); a value counts as given when its cell is not empty.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "datum/Par7Calculation.h"
#include "datum/Par7ControlPoint.h"

namespace qageocvt {

enum Par7Column : std::size_t {
  kColId,
  kColSrcX,
  kColSrcY,
  kColSrcZ,
  kColDesX,
  kColDesY,
  kColDesZ,
  kColResX,
  kColResY,
  kColResZ,
  kPar7ColumnCount
};

struct Par7PointRow {
  std::array<std::string, kPar7ColumnCount> cells;
};

// One row per point: x and y written "%.10lf", heights "%.6lf", residuals empty.
std::vector<Par7PointRow> par7Rows(std::span<const Par7ControlPoint> points);

// One point per row, in list order.
std::vector<Par7ControlPoint> par7Points(const std::vector<Par7PointRow>& rows);

// Writes the residuals of a solved calculation into the residual cells ("%.9lf")
// of the rows that have one, and empties those of the others, so that no row
// keeps the residuals of an earlier calculation.
void writePar7Residuals(const Par7Calculation& calculation, std::vector<Par7PointRow>& rows);

// The note on the complete rows that a calculation left out, as their
// coordinates are not finite or their system does not convert them: each named
// by its ID and row number (from 1), English and Chinese halves. Empty when
// there are none.
std::string par7LeftOutMessage(const Par7Calculation& calculation,
                               const std::vector<Par7PointRow>& rows);

// The message shown for a calculation that did not solve (English and Chinese
// halves): the "[2]" text also for points that determine no parameters or give
// no finite solution; null when it solved.
const char* par7CalculationMessage(Par7CalculationStatus status);

enum class Par7SaveResult { nothingToSave, written, failed };

// Writes every row whose srcX cell is non-empty as a plain point line: cells ID
// to desZ, each followed by " \t". An empty list writes nothing.
Par7SaveResult savePar7Rows(const std::string& path, const std::vector<Par7PointRow>& rows);

}  // namespace qageocvt
