/*
 * Turns ellipsoidal heights into local ones or back with a height-anomaly surface, and decides
 * which of the two a conversion needs. chooseHeightFit compares the recorded system with the
 * source and the destination and fixes the step. Both apply methods can then be called around the
 * chain, since each returns at once when the step belongs to the other.
 */
#include "conversion/HeightFitStep.h"

#include "conversion/Conversion.h"
#include "conversion/DatumDirectionChoice.h"

namespace qageocvt {

void ConversionHeightFit::applyAfter(std::span<const double> x, std::span<const double> y,
                                     std::span<double> z,
                                     std::span<const PointStatus> status) const {
  if (step != HeightStep::toLocal) return;
  // Points that failed in the chain are skipped, as their x and y are no place to evaluate the
  // surface. With h = 50 and N = 30 a converted point gets H = 20.
  for (std::size_t i = 0; i < z.size(); ++i)
    if (status[i] == PointStatus::converted) z[i] -= parameters.surface.anomaly(x[i], y[i]);
}

void ConversionHeightFit::applyBefore(std::span<const double> x, std::span<const double> y,
                                      std::span<double> z) const {
  // This runs before the chain has given any status, so no point is left out.
  if (step != HeightStep::toEllipsoidal) return;
  for (std::size_t i = 0; i < z.size(); ++i) z[i] += parameters.surface.anomaly(x[i], y[i]);
}

std::optional<ConversionHeightFit> chooseHeightFit(HeightSurfaceParameters parameters,
                                                   const ConversionSystem& source,
                                                   const ConversionSystem& destination,
                                                   std::optional<HeightStep> requested,
                                                   std::string* error) {
  const std::string file = "height-surface file " + parameters.name;
  if (!parameters.record) {
    *error = file + " does not record the system of its surface" +
             (parameters.recordProblem.empty() ? "" : " (" + parameters.recordProblem + ")") +
             "; write it with geocvt height-fit solve -o";
    return std::nullopt;
  }
  const CQaGeoCvt fitted = parameters.record->sourceSystem();
  // Whole systems are compared, not just ellipsoids, because the surface is evaluated at x and y
  // of the recorded system.
  const bool toFitted = sameRecordedSystem(destination.cvt, fitted);
  const bool fromFitted = sameRecordedSystem(source.cvt, fitted);
  const std::string holds = file + " holds a surface in " + parameters.record->describeSource();
  if (!toFitted && !fromFitted) {
    *error = holds + "; the source " + describeConversionSystem(source) + " and the destination " +
             describeConversionSystem(destination) +
             " are another system: convert from or to that system";
    return std::nullopt;
  }
  // When both systems match and nothing is requested, toLocal wins. When only the source matches,
  // the default is toEllipsoidal.
  const HeightStep step =
      requested.value_or(toFitted ? HeightStep::toLocal : HeightStep::toEllipsoidal);
  // Only a requested step can fail this test or the next, because the default follows the system
  // that matched.
  if (step == HeightStep::toLocal && !toFitted) {
    *error = holds + ": it gives local heights in that system, and the destination " +
             describeConversionSystem(destination) + " is another system";
    return std::nullopt;
  }
  if (step == HeightStep::toEllipsoidal && !fromFitted) {
    *error = holds + ": it takes local heights in that system, and the source " +
             describeConversionSystem(source) + " is another system";
    return std::nullopt;
  }
  // The move comes last because the tests and messages above still read the name and the record
  // from parameters.
  return ConversionHeightFit{std::move(parameters), step};
}

}  // namespace qageocvt
