/*
 * Converts easting and northing directly between two projected systems with four plane parameters.
 * choosePlaneStep checks that both systems are projected, matches them with the recorded pair and
 * stores the way to go in reverse. apply then runs the similarity's formula or its reverse on each
 * point and sets the point's status itself.
 */
#include "conversion/PlaneConversion.h"

#include <cmath>

#include "conversion/Conversion.h"
#include "conversion/DatumDirectionChoice.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/GeoConstants.h"
#include "transform/TransformerSteps.h"

namespace qageocvt {

// Works by exclusion: any projection code other than the geodetic and geocentric ones counts as
// projected.
bool isProjectedSystem(const CQaGeoCvt& cvt) {
  const int kind = parametersOf(cvt).projection;
  return kind != kProjGeodetic && kind != kProjGeocentric;
}

void ConversionPlaneStep::apply(std::span<double> x, std::span<double> y,
                                std::span<PointStatus> status) const {
  const PlaneSimilarity& p = parameters.similarity;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (reverse)
      p.reverse(x[i], y[i], &x[i], &y[i]);
    else
      p.forward(x[i], y[i], &x[i], &y[i]);
    // The status is written for every point, whatever it held before, so status needs at least as
    // many elements as x.
    status[i] = std::isfinite(x[i]) && std::isfinite(y[i]) ? PointStatus::converted
                                                           : PointStatus::notFinite;
    // Both coordinates are replaced even if only one is not finite, so that no failed point keeps
    // a half that looks usable.
    if (status[i] != PointStatus::converted) x[i] = y[i] = kFailedCoordinate;
  }
}

std::optional<ConversionPlaneStep> choosePlaneStep(PlaneParameters parameters,
                                                   const ConversionSystem& source,
                                                   const ConversionSystem& destination,
                                                   std::string* error) {
  const std::string file = "plane-parameter file " + parameters.name;
  if (!parameters.record) {
    *error = file + " does not record the systems its parameters were solved between" +
             (parameters.recordProblem.empty() ? "" : " (" + parameters.recordProblem + ")") +
             "; write it with geocvt plane solve -o";
    return std::nullopt;
  }
  // Tested before the record is compared, so that a geodetic or geocentric system gets this
  // plainer reason. If neither system is projected, the message names the source.
  if (!isProjectedSystem(source.cvt) || !isProjectedSystem(destination.cvt)) {
    *error = "four plane parameters convert between projected systems (easting, northing); " +
             describeConversionSystem(!isProjectedSystem(source.cvt) ? source : destination) +
             " is not one";
    return std::nullopt;
  }
  const SystemRecord& record = *parameters.record;
  // Unlike seven parameters, these act on the projected coordinates themselves, so a match of
  // ellipsoids would not do: another central meridian or false easting means other numbers.
  const bool forward = sameRecordedSystem(source.cvt, record.sourceSystem()) &&
                       sameRecordedSystem(destination.cvt, record.destinationSystem());
  const bool backward = sameRecordedSystem(source.cvt, record.destinationSystem()) &&
                        sameRecordedSystem(destination.cvt, record.sourceSystem());
  if (!forward && !backward) {
    *error = file + " holds parameters solved from " + record.describeSource() + " to " +
             record.describeDestination() + "; they do not convert from " +
             describeConversionSystem(source) + " to " + describeConversionSystem(destination);
    return std::nullopt;
  }
  // The test above leaves backward true whenever forward is false, so !forward is enough to set
  // reverse. The record is a reference into parameters and must not be read after this move.
  return ConversionPlaneStep{std::move(parameters), !forward};
}

}  // namespace qageocvt
