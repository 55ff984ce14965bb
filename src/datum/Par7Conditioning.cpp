/*
 * Sums the solver's normal matrix over the LC positions, with zero WC positions since only the
 * matrix matters, and returns its scaled condition number.
 */
#include "datum/Par7Conditioning.h"

#include "datum/Par7Solver.h"
#include "datum/ScaledCondition.h"

namespace qageocvt {

double par7NormalCondition(std::span<const tagDPT3D> lc) {
  double packed[CPar7Solver::kPackedSize] = {};
  double rhs[CPar7Solver::kUnknowns] = {};
  for (const tagDPT3D& p : lc) CPar7Solver::AddPoint(p, {0, 0, 0}, packed, rhs);
  return scaledCondition(packed, CPar7Solver::kUnknowns);
}

}  // namespace qageocvt
