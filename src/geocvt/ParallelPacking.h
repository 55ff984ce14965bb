// The two standard parallels of a Lambert system packed into one number, in
// degrees: value = floor(P1 * 100000) * 1000 + P2. P1 keeps three decimals (cut,
// not rounded), P2 its fraction; parallels from 0 up to, not including, 1000°.
#pragma once

#include <cmath>
#include <utility>

namespace qageocvt {

using StandardParallels = std::pair<double, double>;

inline double packParallels(double p1Deg, double p2Deg) {
  return std::floor(p1Deg * 100000) * 1000 + p2Deg;
}

// The packing with P1 as written to three decimals: floor(P1 * 100000) takes a
// product that falls just below a whole number (33.3 * 100000 is
// 3329999.9999999995) down, so that 33.3 unpacks as 33.299. Here a product
// within kWrittenTolerance of a whole number counts as that number.
inline constexpr double kWrittenTolerance = 1e-6;

inline double packParallelsAsWritten(double p1Deg, double p2Deg) {
  const double scaled = p1Deg * 100000;
  const double whole = std::round(scaled);
  const double kept = std::fabs(scaled - whole) < kWrittenTolerance ? whole : std::floor(scaled);
  return kept * 1000 + p2Deg;
}

inline StandardParallels unpackParallels(double packed) {
  return {std::floor(packed / 100000) / 1000, packed - std::floor(packed / 1000) * 1000};
}

}  // namespace qageocvt
