// Fuzzes the grid computation on control points read from a control-point file:
// conversion, triangulation, rasterisation, marking and residuals.
//
// Inputs whose grid would exceed kMaxFuzzNodes are left out so that the fuzzer
// keeps its pace (a grid of up to 536 million nodes is legitimate but takes
// seconds); the size limit itself is covered by the unit tests.
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzInputFile.h"
#include "height/GridFromControlPoints.h"
#include "height/HeightPointFile.h"

namespace {

constexpr double kMaxFuzzNodes = 4e6;
constexpr double kMargin = 6;  // the margin of 2 and the nodes cut at both ends

// Geodetic coordinates in degrees: the grid spans the points' extent in steps of
// the spacing, cut to 0.00001 degree.
double expectedNodes(const std::vector<qageocvt::HeightControlPoint>& points, double spacing) {
  qageocvt::PlaneExtent e;
  for (const qageocvt::HeightControlPoint& p : points) e.add(p.grdX, p.grdY);
  const double step = std::max(spacing, 0.00001);
  return ((e.maxX - e.minX) / step + kMargin) * ((e.maxY - e.minY) / step + kMargin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  auto file = qageocvt::readHeightPointFile(path.c_str());
  if (!file) std::abort();
  if (!(expectedNodes(file->points, file->spacing) <= kMaxFuzzNodes)) return 0;
  static const CQaGeoCvt cvt;
  CQaAltCvt grid;
  const qageocvt::GridBuildResult result =
      qageocvt::buildGridFromControlPoints(file->points, cvt, file->spacing, file->spacing, &grid);
  if (result.status == qageocvt::GridBuildStatus::built)
    for (std::size_t k = 0; k < file->points.size(); ++k)
      if (!result.residuals[k]) std::abort();
  return 0;
}
