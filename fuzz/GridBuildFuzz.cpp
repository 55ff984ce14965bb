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

#include "FuzzInputFile.h"
#include "height/GridFromControlPoints.h"
#include "height/HeightPointFile.h"

namespace {

constexpr double kMaxFuzzNodes = 4e6;
constexpr double kMargin = 6;  // the margin of 2 and the nodes cut at both ends

// Geodetic coordinates in degrees: the grid spans the points' extent in steps of
// the spacing, cut to 0.00001 degree.
double expectedNodes(const qageocvt::HeightPointTable& rows, double spacing) {
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const qageocvt::HeightPointRow& row : rows) {
    if (row[qageocvt::kHeightGrdX].empty()) continue;
    const double x = std::atof(row[qageocvt::kHeightGrdX].c_str());
    const double y = std::atof(row[qageocvt::kHeightGrdY].c_str());
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  const double step = std::max(spacing, 0.00001);
  return ((maxX - minX) / step + kMargin) * ((maxY - minY) / step + kMargin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  auto file = qageocvt::readHeightPointFile(path.c_str());
  if (!file) std::abort();
  if (!(expectedNodes(file->rows, file->spacing) <= kMaxFuzzNodes)) return 0;
  static const CQaGeoCvt cvt;
  CQaAltCvt grid;
  const qageocvt::GridBuildResult result =
      qageocvt::buildGridFromControlPoints(file->rows, cvt, file->spacing, file->spacing, &grid);
  if (result.message == nullptr)
    for (const qageocvt::HeightPointRow& row : file->rows)
      if (!row[qageocvt::kHeightGrdX].empty() && row[qageocvt::kHeightResZ].empty()) std::abort();
  return 0;
}
