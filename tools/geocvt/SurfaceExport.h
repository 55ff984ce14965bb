// geocvt grid export --height-fit: a height-anomaly surface written by
// height-fit solve -o, sampled over its control points' extent into a GTX grid
// (SurfaceSampling.h), since PROJ has no operation for the surface itself;
// vgridshift on it then does what convert --height-fit does, to the
// interpolation between nodes.
#pragma once

#include <string>

namespace geocvt {

struct SurfaceExportOptions {
  std::string surface;  // the surface's file
  std::string points;   // its control points, "ID x y h H" in its system
  double spacing = 0;   // degrees
  std::string output;   // *.gtx
};

int runSurfaceExport(const SurfaceExportOptions& options);

}  // namespace geocvt
