// The colour maps of every picture of a height-correction grid (the plot of the
// command-line tool, the preview of the height-grid dialog). The default,
// viridis, runs from dark purple for the smallest correction through blue and
// green to yellow for the largest, its lightness rising evenly, so that equal
// steps of value look like equal steps of colour, in grey print too; cividis
// (dark blue to yellow) does the same and reads alike for the colour-blind;
// rainbow (blue, cyan, green, yellow, red) is the map of earlier pictures.
// Nodes without a value get no colour and are left blank. One default, so that
// a colour means the same everywhere.
#pragma once

#include <optional>

namespace qageocvt {

struct GridColour {
  unsigned char r = 0;
  unsigned char g = 0;
  unsigned char b = 0;
};

enum class GridPalette { viridis, cividis, rainbow };

// The colour at position t of the palette's ramp, 0 (smallest) to 1 (largest);
// t outside is clamped, a non-finite t is 0.
GridColour rampColour(double t, GridPalette palette = GridPalette::viridis);

// The colour of a node value within [minValue, maxValue]: none for a node without
// value (nodeHasValue), the middle of the ramp when the range is empty.
std::optional<GridColour> gridValueColour(float value, float minValue, float maxValue,
                                          GridPalette palette = GridPalette::viridis);

}  // namespace qageocvt
