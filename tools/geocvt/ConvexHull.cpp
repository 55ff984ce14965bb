/*
 * Sorts a copy of the points by x, then y, drops equal ones and walks the list forward for the
 * lower side and backward for the upper, popping from one shared array each corner that makes no
 * strict left turn with the next point.
 */
#include "ConvexHull.h"

#include <algorithm>

namespace geocvt {
namespace {

// Positive when o -> a -> b turns left.
double cross(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

std::vector<PlanePoint> convexHull(std::span<const PlanePoint> points) {
  std::vector<PlanePoint> p(points.begin(), points.end());
  const auto less = [](const PlanePoint& a, const PlanePoint& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  };
  const auto same = [](const PlanePoint& a, const PlanePoint& b) {
    return a.x == b.x && a.y == b.y;
  };
  std::sort(p.begin(), p.end(), less);
  p.erase(std::unique(p.begin(), p.end(), same), p.end());
  if (p.size() < 3) return p;

  std::vector<PlanePoint> hull(2 * p.size());
  std::size_t k = 0;
  for (const PlanePoint& q : p) {  // lower chain
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], q) <= 0) --k;
    hull[k++] = q;
  }
  // With k = 3 after the lower chain this is 4, so the upper chain cannot pop any of those 3
  // points.
  const std::size_t lower = k + 1;
  for (auto it = p.rbegin() + 1; it != p.rend(); ++it) {  // upper chain
    while (k >= lower && cross(hull[k - 2], hull[k - 1], *it) <= 0) --k;
    hull[k++] = *it;
  }
  hull.resize(k - 1);  // the last point repeats the first
  return hull;
}

}  // namespace geocvt
