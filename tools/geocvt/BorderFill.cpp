/*
 * Finds the fill value by majority: the border's nodes with value are sorted, the middle one is
 * the only candidate, and it is accepted when its run covers more than half of the border.
 */
#include "BorderFill.h"

#include <algorithm>
#include <vector>

namespace geocvt {

std::optional<BorderFill> borderFill(const qageocvt::GridView& v) {
  if (!qageocvt::hasCells(v)) return std::nullopt;
  std::vector<float> border;  // the border's nodes with value
  long long borderNodes = 0;
  const auto take = [&](int i, int j) {
    const float z = v.values[static_cast<std::size_t>(j) * static_cast<std::size_t>(v.nLon) +
                             static_cast<std::size_t>(i)];
    if (qageocvt::nodeHasValue(z)) border.push_back(z);
    ++borderNodes;
  };
  for (int i = 0; i < v.nLon; ++i) {
    take(i, 0);
    take(i, v.nLat - 1);
  }
  // The two rows already took the corners; a 4 by 3 grid gives 8 + 2 = 10 border nodes.
  for (int j = 1; j < v.nLat - 1; ++j) {
    take(0, j);
    take(v.nLon - 1, j);
  }
  if (border.empty()) return std::nullopt;
  // A value held by more than half of them is their median.
  std::sort(border.begin(), border.end());
  const float median = border[border.size() / 2];
  const auto [first, last] = std::equal_range(border.begin(), border.end(), median);
  // Nodes without value still count in borderNodes: of 10, five equal values fail and six pass.
  if (2 * (last - first) <= borderNodes) return std::nullopt;
  return BorderFill{median, std::count(v.values.begin(), v.values.end(), median)};
}

}  // namespace geocvt
