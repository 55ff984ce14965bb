/*
 * Turns the status of a calculation into a message, in two steps: one function words the cause,
 * the other adds where it arose.
 */
#include "datum/Par7Refusal.h"

#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

std::string refusalReason(const Par7Calculation& result) {
  // There is no default label, so compilers that warn about unhandled enumerators will point here
  // when a status is added.
  switch (result.status) {
    case Par7CalculationStatus::tooFewPoints:
      return "Points less 3 ,Please append more points. (at least 3 are needed)";
    case Par7CalculationStatus::tooFewPositions:
      return "[2]The GPC is invalidate. (the complete points need at least 3 distinct "
             "source positions)";
    case Par7CalculationStatus::illConditioned:
      return "the points do not determine the parameters (collinear, coincident or too close "
             "together): the condition number of the scaled normal matrix is " +
             formatGeneral(result.condition, 3) + ", above " + formatGeneral(kMaxPar7Condition, 3);
    case Par7CalculationStatus::notFinite:
      return "the solution holds a value that is not finite";
    case Par7CalculationStatus::solved:
      break;
  }
  // Reached for solved; the empty text signals that there is no refusal.
  return {};
}

}  // namespace

std::string par7Refusal(const Par7Calculation& result) {
  const std::string reason = refusalReason(result);
  // The test for an empty reason keeps a solved result empty even when afterRejection is set.
  return result.afterRejection && !reason.empty()
             ? reason + ", among the points that the gross-error rejection kept"
             : reason;
}

}  // namespace qageocvt
