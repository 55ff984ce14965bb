// Fuzzes the grid computation on control points read from a control-point file:
// conversion, triangulation, rasterisation, marking and residuals.
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>

#include <cstdint>
#include <cstdlib>

#include "FuzzInputFile.h"
#include "height/GridFromControlPoints.h"
#include "height/HeightPointFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  auto file = qageocvt::readHeightPointFile(path.c_str());
  if (!file) std::abort();
  // Geodetic coordinates in degrees; the default spacing of the file.
  static const CQaGeoCvt cvt;
  CQaAltCvt grid;
  const qageocvt::GridBuildResult result =
      qageocvt::buildGridFromControlPoints(file->rows, cvt, file->spacing, file->spacing, &grid);
  if (result.message == nullptr)
    for (const qageocvt::HeightPointRow& row : file->rows)
      if (row[qageocvt::kHeightResZ].empty()) std::abort();
  return 0;
}
