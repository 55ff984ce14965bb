// Seven parameters from a Helmert transformation published in proj.db, named by
// its code ("EPSG:15919"), in this library's convention: the formula
// X' = D + (1 + Scale) R X with the coordinate-frame small-angle rotation
// R = [[1, Rz, -Ry], [-Rz, 1, Rx], [Ry, -Rx, 1]], shifts in metres, rotations in
// radians and Scale as the difference from 1. A position-vector transformation
// is the same with its rotations negated (EPSG Guidance Note 7-2, 2.4.3.3).
// The formula takes the operation's source to its target, so the record names
// the target as the solve's source (the formula's result) and the source as the
// solve's destination (its input); the conversion then applies it whichever way
// --from and --to ask for.
#pragma once

#include <string>

#include "conversion/ParameterFileLoaders.h"

namespace qageocvt {

// A seven-parameter file as before, or "EPSG:NNNN" (any case, not a file that
// exists) for a Helmert transformation of proj.db; false with the reason.
bool loadDatumParametersOrCode(const std::string& input, DatumParameters* parameters,
                               std::string* error);

// True for the form of such a code, "EPSG:" in any case and digits, whether or
// not proj.db has it.
bool isEpsgCode(const std::string& input);

}  // namespace qageocvt
