// The running extent of plane positions. It starts from the sentinel
// 999999999999 (minima at +sentinel, maxima at -sentinel), so an extent that
// saw no position has its minima above its maxima and a spacing derived from it
// comes out negative.
#pragma once

#include <algorithm>

namespace qageocvt {

struct PlaneExtent {
  static constexpr double kSentinel = 999999999999.0;

  double minX = kSentinel, maxX = -kSentinel;
  double minY = kSentinel, maxY = -kSentinel;

  void add(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

}  // namespace qageocvt
