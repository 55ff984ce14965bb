// One line of a point file: "ID x y z" or "x y z". Blanks, tabs or commas
// separate the fields; '#' starts a comment; blank lines carry no point.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace geocvt {

struct Point {
  std::string_view id;  // empty when the line has no ID
  double x = 0;
  double y = 0;
  double z = 0;
};

struct ParsedLine {
  enum class Kind { empty, point, error } kind = Kind::empty;
  Point point;
  std::string error;  // why the line is not a point
};

ParsedLine parsePointLine(std::string_view line);

// Appends "ID x y z" (or "x y z"): angles in degrees with ten decimals
// (1e-10°), lengths in metres with four (0.1 mm).
void appendPoint(std::string& out, std::string_view id, double x, double y, double z,
                 bool xyInDegrees);

}  // namespace geocvt
