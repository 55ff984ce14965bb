// A height-anomaly surface: the difference N = h - H between ellipsoidal and
// local heights as a plane or a quadratic surface in local east and north e, n
// (metres) about a centre:
//   plane:      N = N0 + Ne e + Nn n
//   quadratic:  N = N0 + Ne e + Nn n + Nee e^2 + Nen e n + Nnn n^2
// (Featherstone, Dentith & Kirby, Strategies for the accurate determination of
// orthometric heights from GPS, Survey Review 34, 1998: the low-order trend.)
// e and n are the offsets of a point's x and y from the centre times the metres
// per unit there: 1 for a projected system; for a geodetic one (degrees),
// a cos(B0) pi / 180 and a pi / 180, a the semi-major axis and B0 the centre's
// latitude, a tangent plane good enough for a trend.
#pragma once

#include <array>

namespace qageocvt {

enum class SurfaceKind { plane, quadratic };

inline constexpr int kMaxSurfaceTerms = 6;
inline constexpr std::array<const char*, kMaxSurfaceTerms> kSurfaceTermNames = {
    "N0", "Ne", "Nn", "Nee", "Nen", "Nnn"};

// 3 for the plane, 6 for the quadratic surface.
int surfaceTerms(SurfaceKind kind);

struct HeightSurface {
  SurfaceKind kind = SurfaceKind::plane;
  double centreX = 0;
  double centreY = 0;
  double metresPerX = 1;
  double metresPerY = 1;
  std::array<double, kMaxSurfaceTerms> coefficients{};  // the terms beyond the kind's are 0

  // The terms 1, e, n, e^2, e n, n^2 at a point (x, y) of the system.
  std::array<double, kMaxSurfaceTerms> terms(double x, double y) const;
  double anomaly(double x, double y) const;
};

}  // namespace qageocvt
