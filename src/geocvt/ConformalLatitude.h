// Geodetic latitude φ from the conformal latitude χ, for an ellipsoid of third
// flattening n = f / (2 - f): the series φ = χ + Σ c_k sin 2kχ, k = 1..6, with
// Karney's coefficients to n⁶ (Karney 2011, "Transverse Mercator with an
// accuracy of a few nanometers", J. Geodesy 85(8), the series for φ - χ).
// Truncation error below 1e-17 rad for the earth's ellipsoids (n⁷ ≈ 4e-20 for
// WGS84). Radians. The sum itself is ConformalLatitude-inl.h.
#pragma once

#include <array>

namespace qageocvt::conformal_latitude {

using Coefficients = std::array<double, 6>;

inline Coefficients coefficients(double f) {
  const double n = f / (2 - f);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
  return {
      2 * n - 2 * n2 / 3 - 2 * n3 + 116 * n4 / 45 + 26 * n5 / 45 - 2854 * n6 / 675,
      7 * n2 / 3 - 8 * n3 / 5 - 227 * n4 / 45 + 2704 * n5 / 315 + 2323 * n6 / 945,
      56 * n3 / 15 - 136 * n4 / 35 - 1262 * n5 / 105 + 73814 * n6 / 2835,
      4279 * n4 / 630 - 332 * n5 / 35 - 399572 * n6 / 14175,
      4174 * n5 / 315 - 144838 * n6 / 6237,
      601676 * n6 / 22275,
  };
}

}  // namespace qageocvt::conformal_latitude
