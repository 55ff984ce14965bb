// The height grid's bilinear lookup as a vector kernel: interpolateCorrection
// (height/GridInterpolation) with NodeRule::geoid over a block, with its unit
// rule, its cells, its nodes without a value and its float result, so that each
// lane equals the scalar lookup bit for bit. The four corners of each lane's cell are gathered
// with the CPU's gather instruction where it has one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "height/GridInterpolation.h"

namespace qageocvt::batch {

// correction[i] becomes the grid's correction at (longitude[i], latitude[i]),
// or verdict[i] kRejected where the grid has none there. n is a multiple of
// kLaneMultiple; the arrays are aligned as hwy::AllocateAligned aligns them.
void gridCorrection(const GridView& grid, std::size_t n, const double* longitude,
                    const double* latitude, double* correction, std::uint8_t* verdict);

}  // namespace qageocvt::batch
