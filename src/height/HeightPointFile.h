// The height calculator's control-point file: a text file with one point per
// line, "name GrdX GrdY GrdZ AltZ" separated by white space.
//
// Two forms are read: plain (every line a point) and counted (a first line that
// holds only the number n of point lines that follow). A line that does not give
// all five fields is skipped; in the counted form it still counts as one of the
// n lines. A line longer than 255 characters (before its line break) is skipped
// the same way. The writer produces the plain form, every cell followed by " \t".
#pragma once

#include <optional>

#include "height/HeightPointTable.h"

namespace qageocvt {

struct HeightPointFile {
  // False when the first line is neither a point nor a count; no row is read then.
  bool recognised = false;
  // GrdX and GrdY with ten decimals, GrdZ and AltZ with six; ResZ empty.
  HeightPointTable rows;
  // The default grid spacing derived from the points read (see defaultGridSpacing).
  double spacing = 0;
};

// Reads a control-point file; nullopt when it cannot be opened.
std::optional<HeightPointFile> readHeightPointFile(const char* path);

// Writes every row with a GrdX cell (ID to AltZ) in the plain form, through a
// temporary file; false when the file could not be written (it is then left as
// it was).
bool writeHeightPointFile(const char* path, const HeightPointTable& rows);

// A thirtieth of the smaller extent of the points, cut to whole units above 1
// and to multiples of 0.00001 below, and at least 0.0001 (also with no points,
// when the minima are larger than the maxima).
double defaultGridSpacing(double minX, double maxX, double minY, double maxY);

}  // namespace qageocvt
