// The seven-parameter calculator's computation: from a list of point rows known
// in a source and a destination coordinate system, the seven parameters that take
// the source's geocentric coordinates into the destination's.
//
// Direction: the destination system plays LC and the source system WC, so the
// solved CQaPar7Cvt maps source -> destination with Cvt_WCXYZ2LCXYZ.
//
// Plan only: wherever a destination height is needed, the row's source height is
// used, so only the horizontal positions carry information (desZ must still be
// non-empty for the row to be complete).
//
// Console output (diagnostics sink): the solver's residual listing, then the
// report "Project Cvt By Par7" (a fit on the coordinates as typed).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7PointRow.h"

namespace qageocvt {

// The texts shown when a calculation cannot run (English and Chinese halves).
inline constexpr const char* kPar7TooFewPoints =
    "Points less 3 ,Please append more points.\n点数少于3个点，无法解算，请继续加入点。";
inline constexpr const char* kPar7InvalidPoints =
    "[2]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";

struct Par7CalculationOptions {
  bool detect = false;   // drop gross errors in repeated passes
  bool planOnly = true;  // use the source heights as destination heights
};

struct Par7Calculation {
  enum class Status { solved, tooFewPoints, invalidPoints } status = Status::solved;
  // The message to show when not solved; empty when solved.
  std::string message;
  // The list rows that took part as control points, in the solver's order.
  std::vector<std::size_t> controlRows;
  // Per control point: left out of the final solution by the gross-error rejection.
  std::vector<bool> rejected;
};

// Solves the parameters into *parameters and writes the residual cells ("%.9lf",
// computed minus given, in the destination's units) of every row with a srcX.
// When not solved, nothing is changed: neither the parameters nor the rows.
Par7Calculation calculatePar7(std::vector<Par7PointRow>& rows, const CQaGeoCvt& source,
                              const CQaGeoCvt& destination, const Par7CalculationOptions& options,
                              CQaPar7Cvt* parameters);

}  // namespace qageocvt
