/*
 * Evaluates the surface as coefficients times terms; the height fit builds its equations from the
 * same terms(), so their order must match that of the coefficients.
 */
#include "height/HeightSurface.h"

namespace qageocvt {

int surfaceTerms(SurfaceKind kind) {
  return kind == SurfaceKind::plane ? 3 : kMaxSurfaceTerms;
}

std::array<double, kMaxSurfaceTerms> HeightSurface::terms(double x, double y) const {
  const double e = (x - centreX) * metresPerX, n = (y - centreY) * metresPerY;
  return {1, e, n, e * e, e * n, n * n};
}

double HeightSurface::anomaly(double x, double y) const {
  const auto t = terms(x, y);
  double sum = 0;
  for (int i = 0; i < surfaceTerms(kind); ++i) sum += coefficients[i] * t[i];
  return sum;
}

}  // namespace qageocvt
