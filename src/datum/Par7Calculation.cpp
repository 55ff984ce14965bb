#include "datum/Par7Calculation.h"

#include "datum/Par7Conditioning.h"
#include "datum/Par7ProjectReport.h"
#include "datum/Par7Solver.h"
#include "geocvt/DistinctPositions.h"
#include "geocvt/SystemGeocentric.h"

#include <cmath>
#include <optional>

namespace qageocvt {
namespace {

constexpr std::size_t kMinPoints = 3;

bool finite(const tagDPT3D& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The position in geocentric coordinates, or nothing when it holds a non-finite
// value or its system does not convert it.
std::optional<tagDPT3D> geocentric(const CQaGeoCvt& cvt, const tagDPT3D& position) {
  tagDPT3D p{};
  if (!finite(position) ||
      !systemToGeocentric(cvt, position.x, position.y, position.z, &p.x, &p.y, &p.z) || !finite(p))
    return std::nullopt;
  return p;
}

// The destination position that the solution fits: with plan only, its height
// is the source height.
tagDPT3D fittedDestination(const Par7ControlPoint& point, bool planOnly) {
  return {point.destination.x, point.destination.y,
          planOnly ? point.source.z : point.destination.z};
}

std::optional<tagDPT3D> residual(const Par7ControlPoint& point, const CQaGeoCvt& source,
                                 const CQaGeoCvt& destination, const CQaPar7Cvt& parameters,
                                 const Par7CalculationOptions& options) {
  const std::optional<tagDPT3D> wcPoint = geocentric(source, point.source);
  if (!wcPoint) return std::nullopt;
  const tagDPT3D& wc = *wcPoint;
  tagDPT3D lc{};
  if (options.exactReverse)
    parameters.Cvt_WCXYZ2LCXYZExact(wc.x, wc.y, wc.z, &lc.x, &lc.y, &lc.z);
  else
    parameters.Cvt_WCXYZ2LCXYZ(wc.x, wc.y, wc.z, &lc.x, &lc.y, &lc.z);
  tagDPT3D computed{};
  geocentricToSystem(destination, lc.x, lc.y, lc.z, &computed.x, &computed.y, &computed.z);
  const tagDPT3D given = fittedDestination(point, options.planOnly);
  return tagDPT3D{computed.x - given.x, computed.y - given.y, computed.z - given.z};
}

// Why these points cannot determine the parameters, if they cannot: fewer than
// three distinct positions, or a normal matrix too ill-conditioned to solve
// (*condition receives its condition number once it is formed). The
// destination points are the solver's LC points, whose coordinates make its
// observation rows.
std::optional<Par7CalculationStatus> undetermined(const DistinctPositions& positions,
                                                  std::span<const tagDPT3D> destination,
                                                  double* condition) {
  if (!positions.enough()) return Par7CalculationStatus::tooFewPositions;
  *condition = par7NormalCondition(destination);
  if (!(*condition <= kMaxPar7Condition)) return Par7CalculationStatus::illConditioned;
  return std::nullopt;
}

}  // namespace

Par7Calculation calculatePar7(std::span<const Par7ControlPoint> points, const CQaGeoCvt& source,
                              const CQaGeoCvt& destination, const Par7CalculationOptions& options,
                              CQaPar7Cvt* parameters) {
  Par7Calculation result;
  if (points.size() < kMinPoints) {
    result.status = Par7CalculationStatus::tooFewPoints;
    return result;
  }

  std::vector<std::size_t> control;
  std::vector<tagDPT3D> sourcePoints, destinationPoints;
  DistinctPositions positions;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Par7ControlPoint& point = points[i];
    if (!point.complete()) continue;
    const std::optional<tagDPT3D> wc = geocentric(source, point.source);
    const std::optional<tagDPT3D> lc =
        geocentric(destination, fittedDestination(point, options.planOnly));
    if (!wc || !lc || !finite(point.destination)) {
      result.unusable.push_back(i);
      continue;
    }
    positions.add(point.source.x, point.source.y);
    sourcePoints.push_back(*wc);
    destinationPoints.push_back(*lc);
    control.push_back(i);
  }
  if (const auto problem = undetermined(positions, destinationPoints, &result.condition)) {
    result.status = *problem;
    return result;
  }

  // LC = destination, WC = source: Cvt_WCXYZ2LCXYZ then goes source -> destination.
  CPar7Solver solver;
  CQaPar7Cvt solved;
  const QaPar7Detect rule = !options.detect    ? QaPar7DetectNone
                            : options.snooping ? QaPar7DetectSnooping
                                               : QaPar7DetectTwoSigma;
  solver.SolveInto(&solved, destinationPoints.data(), sourcePoints.data(),
                   static_cast<int>(sourcePoints.size()), rule, options.criticalValue);
  // The points the rejection kept must still determine the parameters: dropping
  // outliers can leave a set that does not (two positions, a line).
  if (rule != QaPar7DetectNone) {
    DistinctPositions kept;
    std::vector<tagDPT3D> keptDestination;
    for (std::size_t j = 0; j < control.size(); ++j) {
      if (solver.excluded(static_cast<int>(j))) continue;
      kept.add(points[control[j]].source.x, points[control[j]].source.y);
      keptDestination.push_back(destinationPoints[j]);
    }
    if (const auto problem = undetermined(kept, keptDestination, &result.condition)) {
      result.status = *problem;
      result.afterRejection = true;
      return result;
    }
  }
  double v[7];
  solved.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  for (const double value : v) {
    if (!std::isfinite(value)) {
      result.status = Par7CalculationStatus::notFinite;
      return result;
    }
  }
  *parameters = solved;
  if (options.aboutCentre) {
    tagDPT3D centre;
    result.precision = solver.PrecisionAboutCentre(destinationPoints.data(), &centre);
    result.centre = centreParameters({v[0], v[1], v[2], v[3], v[4], v[5], v[6]}, centre);
  } else {
    result.precision = solver.Precision(destinationPoints.data());
  }

  std::vector<tagDPT3D> typedSource, typedDestination;
  result.points.resize(points.size());
  for (const std::size_t i : result.unusable) result.points[i].use = Par7PointUse::unusable;
  for (std::size_t j = 0; j < control.size(); ++j) {
    const Par7ControlPoint& point = points[control[j]];
    result.points[control[j]].use =
        solver.excluded(static_cast<int>(j)) ? Par7PointUse::dropped : Par7PointUse::used;
    typedSource.push_back(point.source);
    typedDestination.push_back(fittedDestination(point, options.planOnly));
  }
  printProjectCvtByPar7(typedDestination, typedSource);

  for (std::size_t i = 0; i < points.size(); ++i)
    if (points[i].given[kSrcX])
      result.points[i].residual = residual(points[i], source, destination, *parameters, options);
  return result;
}

}  // namespace qageocvt
