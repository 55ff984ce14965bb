// A seven-parameter file read the way CQaPar7Cvt::Load4File reads it, but
// refusing what Load4File takes quietly: a non-finite value, a text file that
// does not begin with '[' only because of a UTF-8 byte-order mark (skipped
// here), and a file taken for the binary layout whose seven doubles are not
// plausible parameters, or whose bytes are all text (a point file given by
// mistake). Callers that must not
// transform with such values read through this and set the values themselves.
#pragma once

#include <optional>
#include <string>

#include "datum/Par7FileLayouts.h"
#include "datum/Par7Record.h"

namespace qageocvt {

// The plausible binary values: shifts within 10 km, rotations within 0.01 rad,
// scale differences within 0.01.
inline constexpr double kPlausibleShift = 1e4;
inline constexpr double kPlausibleRotation = 0.01;
inline constexpr double kPlausibleScale = 0.01;

struct Par7FileReading {
  std::optional<Par7Values> values;  // Dx, Dy, Dz, Rx, Ry, Rz, Scale when accepted
  std::string problem;               // why not, when not
  Par7RecordReading record;          // the systems they were solved between (text layout)
  Par7CentreReading centre;          // the centre they were solved about (text layout)
};

Par7FileReading readPar7FileStrictly(const char* path);

}  // namespace qageocvt
