// The GeoID file: the binary layout of a height-correction grid.
//
//   offset  size      content (little-endian; IEEE 754 doubles and floats)
//   0       8         Lat0 (degrees)         8   8   Lon0
//   16      8         dLat                   24  8   dLon
//   32      4         nLat (int32)           36  4   nLon (int32)
//   40      4         reserved, zero
//   44      4*n       n = nLon*nLat floats, row 0 (southern) first, west to east
//   44+4*n  4         reserved, zero
//
// Note the order: latitude before longitude, rows before columns. There is no
// signature; readers need only the first 44 + 4*n bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "height/GridLimits.h"

namespace qageocvt {

struct GeoidHeader {
  double lat0 = 0;
  double lon0 = 0;
  double dLat = 0;
  double dLon = 0;
  std::int32_t nLat = 0;
  std::int32_t nLon = 0;
};

// The header of a file from its first kGeoidHeaderBytes bytes.
GeoidHeader decodeGeoidHeader(std::span<const unsigned char, kGeoidHeaderBytes> bytes);

// Number of values the header announces, or -1 when its counts are negative or
// the grid exceeds kMaxGridValues.
std::int64_t announcedValueCount(const GeoidHeader& header);

// Little-endian float i of a value block.
float decodeGeoidValue(std::span<const unsigned char> values, std::size_t i);

// The complete file image, 48 + 4 * values.size() bytes.
std::string encodeGeoidFile(const GeoidHeader& header, std::span<const float> values);

}  // namespace qageocvt
