// The floor of the machine for a batch step: a loop that does nothing but the
// step's count of vector sincos and atan2 calls (the same SLEEF functions on the
// same Highway target as the batch kernels), over n aligned values.
#pragma once

#include <cstddef>

namespace qageocvt::bench {

// sincosCalls vector sincos and atan2Calls vector atan2 per point; out receives
// a sum so that nothing is optimised away.
void vectorFloor(std::size_t n, const double* in, double* out, int sincosCalls, int atan2Calls);

}  // namespace qageocvt::bench
