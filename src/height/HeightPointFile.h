// The height calculator's control-point file, in the layout of
// ControlPointLines.h: one point per line, "ID GrdX GrdY GrdZ AltZ" separated by
// white space. A line that does not give all five fields is skipped (in the
// counted form it still counts).
#pragma once

#include <optional>
#include <vector>

#include "geocvt/PlaneExtent.h"
#include "height/HeightControlPoint.h"
#include "platform/MalformedLine.h"

namespace qageocvt {

struct HeightPointFile {
  // False when the first line is neither a point nor a count; no point is read then.
  bool recognised = false;
  std::vector<HeightControlPoint> points;
  // Line numbers of lines skipped for being longer than 255 characters.
  std::vector<long> overlongLines;
  // Lines skipped for not holding the five fields (blank and comment lines aside).
  std::vector<MalformedLine> malformedLines;
  // The default grid spacing derived from the points read (defaultGridSpacing).
  double spacing = 0;
};

// Reads a control-point file; nullopt when it cannot be opened.
std::optional<HeightPointFile> readHeightPointFile(const char* path);

// A thirtieth of the smaller side of the extent, cut to whole units above 1 and
// to multiples of 0.00001 below, and at least 0.0001 (also for an extent that saw
// no point).
double defaultGridSpacing(const PlaneExtent& extent);

}  // namespace qageocvt
