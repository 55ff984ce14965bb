/*
 * Fits the surface by least squares in scaled terms and converts the result back to metres. The
 * usable points fix the centre first, then the extent, then one equation each; the fitted
 * coefficients are unscaled before residuals are taken from the finished surface. The list of
 * usable indices links the fit's own point order to the caller's.
 */
#include "height/HeightFitCalculation.h"

#include <algorithm>
#include <cmath>

#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/GeoConstants.h"

namespace qageocvt {
namespace {

// The degree of each term: 0, 1, 1, 2, 2, 2.
constexpr std::array<int, kMaxSurfaceTerms> kDegrees = {0, 1, 1, 2, 2, 2};

bool usable(const HeightControlPoint& p) {
  return p.hasGrdX && std::isfinite(p.grdX) && std::isfinite(p.grdY) && std::isfinite(p.grdZ) &&
         std::isfinite(p.altZ);
}

// The surface's frame: the centroid and the metres per unit there.
HeightSurface frameOf(std::span<const HeightControlPoint> points, std::span<const std::size_t> used,
                      const CQaGeoCvt& crs, SurfaceKind kind) {
  HeightSurface surface;
  surface.kind = kind;
  for (const std::size_t i : used) {
    surface.centreX += points[i].grdX;
    surface.centreY += points[i].grdY;
  }
  // The caller has already required at least three usable points, so the divisor is not zero.
  surface.centreX /= static_cast<double>(used.size());
  surface.centreY /= static_cast<double>(used.size());
  const CoordinateSystemParameters p = parametersOf(crs);
  if (p.projection == kProjGeodetic) {
    surface.metresPerY = p.semiMajorAxis * kDegToRad;
    // This needs the averaged centreY: at latitude 60 the cosine is 0.5, so a degree of x counts
    // half the metres of a degree of y.
    surface.metresPerX = surface.metresPerY * std::cos(surface.centreY * kDegToRad);
  }
  return surface;
}

}  // namespace

HeightFitCalculation calculateHeightFit(std::span<const HeightControlPoint> points,
                                        const CQaGeoCvt& crs, const HeightFitOptions& options) {
  HeightFitCalculation result;
  const int u = surfaceTerms(options.kind);
  std::vector<std::size_t> good;
  for (std::size_t i = 0; i < points.size(); ++i)
    (usable(points[i]) ? good : result.unusable).push_back(i);
  if (good.size() < static_cast<std::size_t>(u)) {
    result.status = FitStatus::tooFewPoints;
    return result;
  }
  HeightSurface surface = frameOf(points, good, crs, options.kind);
  double extent = 0;
  for (const std::size_t i : good) {
    const auto t = surface.terms(points[i].grdX, points[i].grdY);
    extent = std::max({extent, std::fabs(t[1]), std::fabs(t[2])});
  }
  // Points that all coincide give an extent of 0, which would make the scaling below divide by
  // zero.
  if (!(extent > 0)) extent = 1;

  LinearFitProblem problem;
  problem.unknowns = u;
  problem.perPoint = 1;
  for (const std::size_t i : good) {
    auto t = surface.terms(points[i].grdX, points[i].grdY);
    // Scaling keeps the terms within -1 to 1 whatever the size of the area: with an extent of
    // 1000, e = 500 becomes 0.5 and e * e = 250000 becomes 0.25.
    for (int k = 0; k < u; ++k) t[k] /= std::pow(extent, kDegrees[k]);
    problem.add(std::span<const double>(t.data(), u), points[i].grdZ - points[i].altZ);
  }
  const LinearFit fit = fitLinear(problem, options.rule, options.criticalValue);
  result.condition = fit.condition;
  // Written as a negation so that a NaN condition is refused too.
  if (!(fit.condition <= kMaxFitCondition)) {
    result.status = FitStatus::illConditioned;
    result.afterRejection = fit.pointsUsed < static_cast<int>(good.size());
    return result;
  }
  std::vector<double> jacobian(static_cast<std::size_t>(u) * u, 0.0);
  for (int k = 0; k < u; ++k) {
    const double unit = std::pow(extent, kDegrees[k]);
    // The fitted value belongs to term / unit, so dividing it by unit gives the coefficient of the
    // plain term: 2 with a unit of 1000 becomes 0.002. The Jacobian carries the same factor on its
    // diagonal, which brings the precision into the same units.
    surface.coefficients[k] = fit.unknowns[k] / unit;
    jacobian[static_cast<std::size_t>(k) * u + k] = 1 / unit;
    if (!std::isfinite(surface.coefficients[k])) {
      result.status = FitStatus::notFinite;
      return result;
    }
  }
  result.surface = surface;
  result.precision = fitPrecision(fit, jacobian, 1);
  result.points.resize(points.size());
  for (std::size_t j = 0; j < good.size(); ++j) {
    const HeightControlPoint& p = points[good[j]];
    // fit.used follows the order of good, while the results follow the input; entries not visited
    // here keep their default, unusable.
    HeightFitPointResult& point = result.points[good[j]];
    point.use = fit.used[j] ? Par7PointUse::used : Par7PointUse::dropped;
    point.residual = surface.anomaly(p.grdX, p.grdY) - (p.grdZ - p.altZ);
  }
  return result;
}

}  // namespace qageocvt
