/*
 * Folds the monotonic clock's seconds and nanoseconds into one wrapping count.
 */
#include "platform/TickCount.h"

#include <time.h>

namespace qageocvt {

std::int32_t tickCountMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  // Keeps the low 32 bits: 2147483648 ms comes out as -2147483648.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

}  // namespace qageocvt
