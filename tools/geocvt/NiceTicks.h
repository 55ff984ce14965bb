// Tick marks at round values for a plot's axes and colour bar: steps of 1, 2 or
// 5 times a power of ten (Heckbert, "Nice numbers for graph labels", Graphics
// Gems, 1990), every tick inside the range, with the decimals their labels need.
#pragma once

#include <vector>

namespace geocvt {

struct Ticks {
  std::vector<double> values;  // ascending, within [low, high]
  double step = 0;
  int decimals = 0;  // digits after the point that tell one tick from the next
};

// About `wanted` ticks within [low, high]; none when the range is not finite or
// empty. A value within a millionth of a step of zero is exactly zero.
Ticks niceTicks(double low, double high, int wanted);

}  // namespace geocvt
