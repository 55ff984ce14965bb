#include "datum/PlaneCalculation.h"

#include <algorithm>
#include <cmath>

namespace qageocvt {
namespace {

constexpr int kN = kPlaneParameterCount;

// The reduction of the coordinates: centroids and the source points' extent.
struct Reduction {
  double sx = 0, sy = 0;  // source centroid
  double dx = 0, dy = 0;  // destination centroid
  double extent = 1;
};

Reduction reductionOf(std::span<const Par7ControlPoint> points,
                      std::span<const std::size_t> usable) {
  Reduction r;
  for (const std::size_t i : usable) {
    r.sx += points[i].source.x;
    r.sy += points[i].source.y;
    r.dx += points[i].destination.x;
    r.dy += points[i].destination.y;
  }
  const double m = static_cast<double>(usable.size());
  r.sx /= m;
  r.sy /= m;
  r.dx /= m;
  r.dy /= m;
  double extent = 0;
  for (const std::size_t i : usable)
    extent = std::max(
        {extent, std::fabs(points[i].source.x - r.sx), std::fabs(points[i].source.y - r.sy)});
  if (extent > 0) r.extent = extent;
  return r;
}

// Rows for the unknowns (tx, ty, a, b) of the reduced model
// x'' = tx + a x - b y, y'' = ty + b x + a y.
LinearFitProblem problemOf(std::span<const Par7ControlPoint> points,
                           std::span<const std::size_t> usable, const Reduction& r) {
  LinearFitProblem problem;
  problem.unknowns = kN;
  problem.perPoint = 2;
  for (const std::size_t i : usable) {
    const double x = (points[i].source.x - r.sx) / r.extent;
    const double y = (points[i].source.y - r.sy) / r.extent;
    const double rowX[kN] = {1, 0, x, -y}, rowY[kN] = {0, 1, y, x};
    problem.add(rowX, (points[i].destination.x - r.dx) / r.extent);
    problem.add(rowY, (points[i].destination.y - r.dy) / r.extent);
  }
  return problem;
}

// The parameters from the reduced unknowns: x' = X0 + a (x - sx) - b (y - sy)
// with X0 = dx + d tx, so Dx = X0 - a sx + b sy; likewise Dy = Y0 - b sx - a sy.
PlaneSimilarity parametersOf(const std::vector<double>& u, const Reduction& r) {
  const double a = u[2], b = u[3];
  return {r.dx + r.extent * u[0] - a * r.sx + b * r.sy,
          r.dy + r.extent * u[1] - b * r.sx - a * r.sy, std::atan2(b, a), std::hypot(a, b) - 1};
}

// The precision of (Dx, Dy, Rotation, Scale), by the Jacobian of the
// parameters by the reduced unknowns.
FitPrecision precisionOf(const LinearFit& fit, const Reduction& r) {
  const double a = fit.unknowns[2], b = fit.unknowns[3];
  const double k2 = a * a + b * b, k = std::sqrt(k2);
  const double jacobian[kN * kN] = {r.extent, 0,        -r.sx,   r.sy,    //
                                    0,        r.extent, -r.sy,   -r.sx,   //
                                    0,        0,        -b / k2, a / k2,  // atan2(b, a)
                                    0,        0,        a / k,   b / k};  // hypot(a, b)
  return fitPrecision(fit, jacobian, r.extent);
}

bool finite(const Par7ControlPoint& p) {
  return std::isfinite(p.source.x) && std::isfinite(p.source.y) && std::isfinite(p.destination.x) &&
         std::isfinite(p.destination.y);
}

}  // namespace

PlaneCalculation calculatePlane(std::span<const Par7ControlPoint> points,
                                const PlaneCalculationOptions& options) {
  PlaneCalculation result;
  std::vector<std::size_t> usable;
  for (std::size_t i = 0; i < points.size(); ++i)
    (finite(points[i]) ? usable : result.unusable).push_back(i);
  if (usable.size() < static_cast<std::size_t>(kMinPlanePoints)) {
    result.status = FitStatus::tooFewPoints;
    return result;
  }
  const Reduction reduction = reductionOf(points, usable);
  const LinearFitProblem problem = problemOf(points, usable, reduction);
  const LinearFit fit = fitLinear(problem, options.rule, options.criticalValue);
  result.condition = fit.condition;
  if (!(fit.condition <= kMaxFitCondition)) {
    result.status = FitStatus::illConditioned;
    result.afterRejection = fit.pointsUsed < static_cast<int>(usable.size());
    return result;
  }
  result.parameters = parametersOf(fit.unknowns, reduction);
  for (const double v : result.parameters.values())
    if (!std::isfinite(v)) {
      result.status = FitStatus::notFinite;
      return result;
    }
  result.precision = precisionOf(fit, reduction);
  result.points.resize(points.size());
  for (std::size_t j = 0; j < usable.size(); ++j) {
    const Par7ControlPoint& p = points[usable[j]];
    PlanePointResult& point = result.points[usable[j]];
    point.use = fit.used[j] ? Par7PointUse::used : Par7PointUse::dropped;
    double x = 0, y = 0;
    result.parameters.forward(p.source.x, p.source.y, &x, &y);
    point.residual = std::array<double, 2>{x - p.destination.x, y - p.destination.y};
  }
  return result;
}

}  // namespace qageocvt
