#include "datum/Par7Calculation.h"

#include "datum/Par7ProjectReport.h"
#include "datum/Par7Solver.h"
#include "geocvt/DistinctPositions.h"

namespace qageocvt {
namespace {

constexpr std::size_t kMinPoints = 3;

tagDPT3D geocentric(const CQaGeoCvt& cvt, const tagDPT3D& position) {
  double L = 0, B = 0, H = 0;
  tagDPT3D p{};
  cvt.Cvt_Prj2LBH(position.x, position.y, position.z, &L, &B, &H);
  cvt.Cvt_LBH2CXYZ(L, B, H, &p.x, &p.y, &p.z);
  return p;
}

// The destination position that the solution fits: with plan only, its height
// is the source height.
tagDPT3D fittedDestination(const Par7ControlPoint& point, bool planOnly) {
  return {point.destination.x, point.destination.y,
          planOnly ? point.source.z : point.destination.z};
}

tagDPT3D residual(const Par7ControlPoint& point, const CQaGeoCvt& source,
                  const CQaGeoCvt& destination, const CQaPar7Cvt& parameters,
                  const Par7CalculationOptions& options) {
  const tagDPT3D wc = geocentric(source, point.source);
  tagDPT3D lc{};
  if (options.exactReverse)
    parameters.Cvt_WCXYZ2LCXYZExact(wc.x, wc.y, wc.z, &lc.x, &lc.y, &lc.z);
  else
    parameters.Cvt_WCXYZ2LCXYZ(wc.x, wc.y, wc.z, &lc.x, &lc.y, &lc.z);
  double L = 0, B = 0, H = 0;
  tagDPT3D computed{};
  destination.Cvt_CXYZ2LBH(lc.x, lc.y, lc.z, &L, &B, &H);
  destination.Cvt_LBH2Prj(L, B, H, &computed.x, &computed.y, &computed.z);
  const tagDPT3D given = fittedDestination(point, options.planOnly);
  return {computed.x - given.x, computed.y - given.y, computed.z - given.z};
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
    positions.add(point.source.x, point.source.y);
    sourcePoints.push_back(geocentric(source, point.source));
    destinationPoints.push_back(
        geocentric(destination, fittedDestination(point, options.planOnly)));
    control.push_back(i);
  }
  if (!positions.enough()) {
    result.status = Par7CalculationStatus::tooFewPositions;
    return result;
  }

  // LC = destination, WC = source: Cvt_WCXYZ2LCXYZ then goes source -> destination.
  CPar7Solver solver;
  const QaPar7Detect rule = !options.detect    ? QaPar7DetectNone
                            : options.snooping ? QaPar7DetectSnooping
                                               : QaPar7DetectTwoSigma;
  solver.SolveInto(parameters, destinationPoints.data(), sourcePoints.data(),
                   static_cast<int>(sourcePoints.size()), rule, options.criticalValue);
  result.precision = solver.Precision(destinationPoints.data());

  std::vector<tagDPT3D> typedSource, typedDestination;
  result.points.resize(points.size());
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
