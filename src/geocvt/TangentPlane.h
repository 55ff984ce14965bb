// WGS84 local east-north-up tangent plane (the static conversions of CQaGeoCvt).
// Forward: rotation of the geocentric difference into the frame at (L0, B0, H0),
// written with the prime-vertical radii (Hofmann-Wellenhof et al., GNSS, 2008,
// eq. 10.16 expanded). Inverse: fixed-point iteration on (L, B, H) until all
// three change by at most 1e-9; it stops after kMaxPasses in any case, with the
// values of the last pass. Longitudes come from atan, so points must lie within
// 90° of longitude of the origin.
#pragma once

namespace qageocvt::tangent_plane {

inline constexpr int kMaxPasses = 100;
inline constexpr double kTolerance = 1e-9;

}  // namespace qageocvt::tangent_plane
