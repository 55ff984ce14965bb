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

inline StandardParallels unpackParallels(double packed) {
  return {std::floor(packed / 100000) / 1000, packed - std::floor(packed / 1000) * 1000};
}

}  // namespace qageocvt
