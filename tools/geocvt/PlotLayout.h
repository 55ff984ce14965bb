// Where the parts of a grid plot go on the page, in page units (points of an SVG
// or PDF, kPngPixelsPerUnit pixels of a PNG; y grows downwards).
//
// The map shows every node as a cell centred on it, north up. A grid whose cells
// lie within longitude -360..360 and latitude -90..90 degrees is taken as
// geographic: its axes are longitude and latitude, and a degree of longitude is
// drawn cos(middle latitude) times as long as one of latitude, so that shapes look
// as on the ground near the middle (an equirectangular view). Any other grid is
// drawn with equal scales on its x and y. A map longer than 5:1 is stretched to
// 5:1 so that it stays readable.
#pragma once

#include <optional>

#include "height/GridInterpolation.h"

namespace geocvt {

struct PagePoint {
  double x = 0;
  double y = 0;
};

struct PageRect {
  double left = 0, top = 0, width = 0, height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

struct PlotLayout {
  bool geographic = true;
  // The map's extent in grid coordinates: the outer edges of the edge cells.
  double west = 0, east = 0, south = 0, north = 0;
  double pageWidth = 0, pageHeight = 0;
  PageRect map;
  PageRect colourBar;  // right of the map, its full height; smallest value at the bottom
  double titleBaseline = 0, subtitleBaseline = 0;
  double systemBaseline = 0;  // the subtitle's second line, naming the grid's system
  double legendBaseline = 0;  // the row of legend entries under the map

  PagePoint toPage(double x, double y) const;
  // The page position of node (i, j), i along longitude from the west, j along
  // latitude from the south.
  PagePoint nodeCentre(const qageocvt::GridView& grid, int i, int j) const;
};

// Nothing for a grid without nodes, or with a spacing that is not positive and
// finite. With systemLine the subtitle has a second line, and the map starts
// lower.
std::optional<PlotLayout> layoutPlot(const qageocvt::GridView& grid, bool systemLine = false);

}  // namespace geocvt
