// The control-point files of the seven-parameter calculator, in the layout of
// ControlPointLines.h. A point line holds seven fields separated by blanks or
// tabs: ID (a word), srcX, srcY, srcZ, desX, desY, desZ. A first line that holds
// a word and three numbers makes the file plain; lines that do not hold the
// seven fields are skipped (in a counted file they still count).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datum/Par7ControlPoint.h"
#include "platform/MalformedLine.h"

namespace qageocvt {

struct Par7ControlPointFile {
  std::vector<Par7ControlPoint> points;  // all values given
  // Line numbers of lines skipped for being longer than 255 characters.
  std::vector<long> overlongLines;
  // Lines skipped for not holding the seven fields (blank and comment lines aside).
  std::vector<MalformedLine> malformedLines;
};

// nullopt when the file does not open, or its first line is neither the start of
// a point line nor a count.
std::optional<Par7ControlPointFile> loadPar7ControlPoints(const std::string& path);

}  // namespace qageocvt
