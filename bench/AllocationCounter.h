// Counts calls of the global operator new in a benchmark program, so that a
// benchmark can show how many allocations its loop makes.
#pragma once

#include <cstddef>

namespace qageocvt::bench {

std::size_t allocationCount();

}  // namespace qageocvt::bench
