// The millisecond tick count: time since an arbitrary fixed point (the system's
// start), from the monotonic clock, as a signed 32-bit number that wraps about
// every 49.7 days.
#pragma once

#include <cstdint>

namespace qageocvt {

std::int32_t tickCountMs();

}  // namespace qageocvt
