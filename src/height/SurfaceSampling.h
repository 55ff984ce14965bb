// A height-anomaly surface (HeightSurface) sampled into a geographic grid, for
// programs that read grids rather than surfaces (GTX for PROJ's vgridshift):
// nodes every spacing degrees from the south-west corner of the positions'
// extent, snapped outward to whole multiples of the spacing, to a north-east
// corner that covers every position. Each node's value is the surface's N at
// the node's position in the surface's system (Cvt_LBH2Prj); a node that the
// system does not convert holds no value (kNoValue). Between nodes a reader
// interpolates bilinearly, which leaves of a quadratic surface up to
// (spacing in metres)^2 / 8 times its second derivatives.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <qageocvt/QaGeoCvt.h>

#include "height/GridInterpolation.h"
#include "height/HeightSurface.h"

namespace qageocvt {

struct SampledSurface {
  double lon0 = 0, lat0 = 0;  // degrees, the south-west node
  double spacing = 0;         // degrees
  int nLon = 0, nLat = 0;
  std::vector<float> values;  // row 0 the southern one, each row west to east

  GridView view() const { return {lon0, lat0, spacing, spacing, nLon, nLat, values}; }
};

// lonLat: longitude and latitude in degrees of the positions to cover. Nothing,
// with *error, for no positions, a spacing that is not a positive number, or a
// grid beyond kMaxGridValues.
std::optional<SampledSurface> sampleSurface(const HeightSurface& surface, const CQaGeoCvt& system,
                                            std::span<const std::array<double, 2>> lonLat,
                                            double spacing, std::string* error);

}  // namespace qageocvt
