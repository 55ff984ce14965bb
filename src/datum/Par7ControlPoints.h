// The control-point files of the seven-parameter calculator. A text file of
// lines; either every line is a point ("plain"), or the first line holds the
// number of point lines that follow ("counted"). A point line holds seven fields
// separated by blanks or tabs: ID (a word), srcX, srcY, srcZ, desX, desY, desZ.
// Lines are read in pieces of at most 255 characters; a longer line is taken as
// several lines. Lines that do not hold the seven fields are skipped (in a counted
// file they still count).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datum/Par7PointRow.h"

namespace qageocvt {

// The rows of the file, numbers written "%.10lf" (x, y) and "%.6lf" (heights),
// residual cells empty. nullopt when the file does not open or its first line is
// neither a point line's first four fields nor a count: the list then stays as
// it is.
std::optional<std::vector<Par7PointRow>> loadPar7ControlPoints(const std::string& path);

enum class Par7SaveResult { nothingToSave, written, failed };

// Writes every row whose srcX cell is non-empty as a plain point line: cells 0
// to 6, each followed by " \t", then a line end. An empty list writes nothing.
// The file is replaced whole or not at all.
Par7SaveResult savePar7ControlPoints(const std::string& path,
                                     const std::vector<Par7PointRow>& rows);

}  // namespace qageocvt
