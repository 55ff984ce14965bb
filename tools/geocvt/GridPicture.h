// A colour picture (PNG) of a height-correction grid: north up, one block of
// pixels per node, colours from blue (smallest correction) through green to red
// (largest), light grey for nodes without a value, a colour bar along the bottom,
// and the control points as black rings with a white rim.
#pragma once

#include <string>
#include <vector>

#include "height/GridInterpolation.h"

namespace geocvt {

struct PicturePoint {
  double lon = 0;  // degrees
  double lat = 0;
};

struct GridPicture {
  qageocvt::GridView grid;
  std::vector<PicturePoint> points;
  float minValue = 0;  // the colour range
  float maxValue = 0;
};

// Writes the picture through a temporary file; on failure explains why in *error.
bool writeGridPicture(const GridPicture& picture, const std::string& path, std::string* error);

}  // namespace geocvt
