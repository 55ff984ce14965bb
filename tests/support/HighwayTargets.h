// The Highway targets this CPU runs among those compiled in, best first, and
// the portable fallback, which runs on every CPU: the tests of the vector code
// select each in turn with hwy::SetSupportedTargetsForTest.
#pragma once

#include <cstdint>
#include <vector>

#include <hwy/highway.h>
#include <hwy/targets.h>

namespace qageocvt::test {

inline std::vector<std::int64_t> availableTargets() {
  std::vector<std::int64_t> targets;
  const std::int64_t supported = (hwy::SupportedTargets() | HWY_SCALAR | HWY_EMU128) & HWY_TARGETS;
  for (std::int64_t bit = 1; bit != 0 && bit <= supported; bit <<= 1)
    if (supported & bit) targets.push_back(bit);
  return targets;
}

}  // namespace qageocvt::test
