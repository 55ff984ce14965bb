/*
 * Settles which way seven parameters are applied by comparing the conversion's two systems with
 * the two that the parameters' record holds. Ellipsoids are compared first, and whole systems only
 * when the ellipsoids fit both ways round. A requested direction decides where the systems cannot,
 * and elsewhere has to agree with them. The comparison and the description of systems also serve
 * the choice of the height-surface and plane steps.
 */
#include "conversion/DatumDirectionChoice.h"

#include <cmath>

#include "geocvt/CoordinateSystemParameters.h"

namespace qageocvt {
namespace {

// Two parameter sets describe one system when their codes agree and their
// numbers part by no more than rounding through degrees and text.
constexpr double kLengthTolerance = 1e-4;  // m
// On the ground this is a few micrometres, since the earth's radius is about 6.4e6 m.
constexpr double kAngleTolerance = 1e-12;  // rad
constexpr double kRelativeTolerance = 1e-12;

// False when either value is NaN, so a system with such a number matches nothing, not even itself.
bool close(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance;
}

// Both source-to-destination forms count as forward, so a first-order request is accepted wherever
// the exact form would be.
bool goesFromSolveSource(DatumDirection direction) {
  return direction != DatumDirection::destinationToSource;
}

std::string fileOf(const DatumParameters& parameters) {
  return parameters.name.empty() ? std::string("the seven parameters")
                                 : "seven-parameter file " + parameters.name;
}

constexpr const char* kHowToTell =
    "give the direction: source to destination when the conversion's source is the system the "
    "parameters were solved from (par7 solve's --src), destination to source when it is the one "
    "they were solved to (--dst)";

}  // namespace

// The scale tolerance is relative to the first system's scale, while lengths and angles have fixed
// tolerances in metres and radians. The ellipsoids are compared by sameEllipsoid under its own
// rule.
bool sameRecordedSystem(const CQaGeoCvt& first, const CQaGeoCvt& second) {
  const CoordinateSystemParameters p = parametersOf(first), q = parametersOf(second);
  return p.projection == q.projection && sameEllipsoid(first, second) &&
         close(p.originLatitude, q.originLatitude, kAngleTolerance) &&
         close(p.centralMeridian, q.centralMeridian, kAngleTolerance) &&
         close(p.falseEasting, q.falseEasting, kLengthTolerance) &&
         close(p.falseNorthing, q.falseNorthing, kLengthTolerance) &&
         close(p.scale, q.scale, kRelativeTolerance * std::fabs(p.scale));
}

std::string describeConversionSystem(const ConversionSystem& system) {
  const std::string description = describeSystem(system.cvt);
  return system.name.empty() ? description : system.name + " (" + description + ")";
}

const char* describeDirection(DatumDirection direction) {
  switch (direction) {
    case DatumDirection::sourceToDestination:
      return "source to destination";
    case DatumDirection::sourceToDestinationFirstOrder:
      return "source to destination (first order)";
    case DatumDirection::destinationToSource:
      return "destination to source";
  }
  // Reached only by a value that no case names, so that the caller still gets a text.
  return "unknown";
}

std::optional<DatumDirection> chooseDatumDirection(const DatumParameters& parameters,
                                                   const ConversionSystem& source,
                                                   const ConversionSystem& destination,
                                                   std::optional<DatumDirection> requested,
                                                   std::string* error) {
  if (!parameters.record) {
    // With no record there is nothing to hold the request against, so it is taken as it stands and
    // *error is left alone.
    if (requested) return requested;
    *error = (parameters.name.empty()
                  ? std::string("the seven parameters do not record the systems they were solved "
                                "between")
                  : "seven-parameter file " + parameters.name +
                        " does not record the systems its parameters were solved between") +
             (parameters.recordProblem.empty() ? "" : " (" + parameters.recordProblem + ")") +
             ", so which way they go cannot be told; " + kHowToTell;
    return std::nullopt;
  }
  const Par7Record& record = *parameters.record;
  const std::string between = fileOf(parameters) + " holds parameters solved from " +
                              record.describeSource() + " to " + record.describeDestination();
  const CQaGeoCvt solveSource = record.sourceSystem(),
                  solveDestination = record.destinationSystem();
  // Projections are ignored here: a conversion between other zones or kinds of coordinates still
  // fits if its ellipsoids are those of the solve.
  bool forward =
      sameEllipsoid(source.cvt, solveSource) && sameEllipsoid(destination.cvt, solveDestination);
  bool backward =
      sameEllipsoid(source.cvt, solveDestination) && sameEllipsoid(destination.cvt, solveSource);
  if (!forward && !backward) {
    *error = between + "; they do not convert from " + describeConversionSystem(source) + " to " +
             describeConversionSystem(destination) + " (the ellipsoids differ)";
    return std::nullopt;
  }
  // Both can hold only when all four systems share an ellipsoid, so the ellipsoids say nothing
  // about the way and the projection, origin and offsets have to decide.
  if (forward && backward) {  // the solve's two systems lie on one ellipsoid
    const bool whole = sameRecordedSystem(source.cvt, solveSource) &&
                       sameRecordedSystem(destination.cvt, solveDestination);
    const bool wholeSwapped = sameRecordedSystem(source.cvt, solveDestination) &&
                              sameRecordedSystem(destination.cvt, solveSource);
    // Equal answers leave the way open: both false when the conversion uses some other system on
    // that ellipsoid, both true when its two systems and the recorded two are all one.
    if (whole == wholeSwapped) {
      if (requested) return requested;
      *error = between +
               ", both on one ellipsoid, and the conversion's systems do not tell "
               "which way; " +
               kHowToTell;
      return std::nullopt;
    }
    // Exactly one of the two is true here, so whole being false means the swapped match, which is
    // backward.
    forward = whole;
  }
  // If the systems fit forward and destinationToSource is asked for, goesFromSolveSource gives
  // false against true and the request is refused instead of shifting the points the wrong way.
  if (requested && goesFromSolveSource(*requested) != forward) {
    *error = between + "; from " + describeConversionSystem(source) + " to " +
             describeConversionSystem(destination) + " they go " +
             (forward ? "source to destination" : "destination to source") + ", not " +
             describeDirection(*requested) + " as asked";
    return std::nullopt;
  }
  // The request is returned rather than the direction found, because only it can carry the
  // first-order form; the choice below gives the exact form when going forward.
  if (requested) return requested;
  return forward ? DatumDirection::sourceToDestination : DatumDirection::destinationToSource;
}

}  // namespace qageocvt
