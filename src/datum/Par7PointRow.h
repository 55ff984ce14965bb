// One row of the seven-parameter calculator's point list: ten cell texts, as a
// person typed them, a file held them or the calculation wrote them. A row is
// complete when its cells srcX .. desZ are all non-empty; numbers are read from
// the texts as atof reads them (0 for an empty or non-numeric cell).
//
// x, y, z are the coordinates of the point's own system as Cvt_Prj2LBH takes
// them: degrees and metres for the geodetic kind, easting, northing and height
// for a projection, X, Y, Z for the geocentric kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>

namespace qageocvt {

enum Par7Column : std::size_t {
  kColId,
  kColSrcX,
  kColSrcY,
  kColSrcZ,
  kColDesX,
  kColDesY,
  kColDesZ,
  kColResX,
  kColResY,
  kColResZ,
  kPar7ColumnCount
};

struct Par7PointRow {
  std::array<std::string, kPar7ColumnCount> cells;

  bool complete() const {
    for (std::size_t c = kColSrcX; c <= kColDesZ; ++c)
      if (cells[c].empty()) return false;
    return true;
  }
  double number(Par7Column column) const { return std::atof(cells[column].c_str()); }
};

}  // namespace qageocvt
