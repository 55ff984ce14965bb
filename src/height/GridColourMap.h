// The colour map of every picture of a height-correction grid (the plot of the
// command-line tool, the preview of the height-grid dialog): blue for the smallest
// correction through cyan, green and yellow to red for the largest; nodes without
// a value get no colour and are left blank. One map, so that a colour means the
// same everywhere.
#pragma once

#include <optional>

namespace qageocvt {

struct GridColour {
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
};

// The colour at position t of the ramp, 0 (blue) to 1 (red); t outside is
// clamped, a non-finite t is 0.
GridColour rampColour(double t);

// The colour of a node value within [minValue, maxValue]: none for a node without
// value (nodeHasValue), the middle of the ramp when the range is empty.
std::optional<GridColour> gridValueColour(float value, float minValue, float maxValue);

}  // namespace qageocvt
