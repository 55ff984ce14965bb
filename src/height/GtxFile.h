// A height-correction grid as a GTX file, the NOAA VDatum layout that PROJ's
// vgridshift and GDAL read.
//
// Layout, all big-endian: lat0, lon0, dLat, dLon (IEEE doubles, degrees), rows,
// columns (int32), then rows * columns IEEE floats, row 0 the southern one, each
// row west to east: the order of the grid's own values. Nodes without a value
// (nodeHasValue) become GTX's no-data value. Longitudes are written as the grid
// holds them; PROJ takes an origin of 180 degrees or more as origin - 360.
#pragma once

#include <string>

#include "height/GridInterpolation.h"

namespace qageocvt {

// GTX's value for a node without a value.
inline constexpr float kGtxNoData = -88.8888f;

// The whole file: header and values. The grid's values must number nLon * nLat.
std::string encodeGtx(const GridView& grid);

// Writes the grid to path through FileReplacement, so that the old file stays
// whole when anything fails. 0 on success, else an errno value (EINVAL for a
// grid whose value count does not match its node counts).
int writeGtxFile(const std::string& path, const GridView& grid);

}  // namespace qageocvt
