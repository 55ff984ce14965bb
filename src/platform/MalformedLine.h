// Why a control-point line that is not a point was skipped, for the reports of
// the tools that read such files: the line's number and a reason naming the
// field that failed.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qageocvt {

struct MalformedLine {
  long number = 0;  // 1-based line number in the file
  std::string reason;
};

// True for a line that holds nothing to read: blank, or a comment ('#' first).
bool isBlankOrComment(std::string_view line);

// Why the line is not a point of the given fields (separated by blanks or
// tabs): too few fields, or the first that is not a number (fields after the
// first, an ID, must be numbers).
std::string malformedReason(std::string_view line, std::span<const char* const> fields);

}  // namespace qageocvt
