// A plot of a height-correction grid for a report: the nodes as coloured cells
// (north up, a palette of GridColourMap.h over the grid's value range, nodes
// without a value left blank), axes with ticks at round values (longitude and
// latitude in degrees, or the grid's x and y; see PlotLayout.h), a colour bar in
// metres, a title with the file name, a subtitle with the grid's size and, when
// known, its coordinate system, and optionally the control points as rings,
// their convex hull dashed (outside it the grid is extrapolated) and each
// point's id and residual beside it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "PlotSurface.h"
#include "height/GridColourMap.h"
#include "height/GridInterpolation.h"

namespace geocvt {

struct PicturePoint {
  double lon = 0;  // grid coordinates (degrees)
  double lat = 0;
  std::string id;
  std::optional<double> residual;  // metres; nothing where the grid has no value
};

struct GridPicture {
  qageocvt::GridView grid;
  std::string name;    // the file name in the title
  std::string system;  // the coordinate system in the subtitle; nothing when not known
  qageocvt::GridPalette palette = qageocvt::GridPalette::viridis;
  std::vector<PicturePoint> points;
  bool labels = false;  // ids and residuals beside the points
  float minValue = 0;   // the colour range, over the nodes with a value
  float maxValue = 0;
  long long noValue = 0;  // nodes without a value
};

// The picture's file bytes in the format; nothing, with the reason in *error,
// for an empty grid or a drawing failure.
std::optional<std::string> renderGridPicture(const GridPicture& picture, PlotFormat format,
                                             std::string* error);

}  // namespace geocvt
