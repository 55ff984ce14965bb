// Size limit of every height grid the library builds or reads: the GeoID file of
// the largest grid (48 + 4 * values bytes) still fits in a 32-bit signed count.
#pragma once

#include <cstdint>

namespace qageocvt {

inline constexpr std::int64_t kGeoidHeaderBytes = 44;
inline constexpr std::int64_t kGeoidTrailerBytes = 4;
inline constexpr std::int64_t kMaxGridValues =
    (INT32_MAX - kGeoidHeaderBytes - kGeoidTrailerBytes) / 4;

}  // namespace qageocvt
