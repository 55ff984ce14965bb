// The colour maps shared by the grid pictures: each palette's ends and the
// source entries between its stops, a lightness that rises evenly along the
// perceptually uniform ones, clamping, no colour for a node without value, and
// values placed in their range.
#include "height/GridColourMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using qageocvt::GridColour;
using qageocvt::GridPalette;

// Comparing colours as text makes a failure show all three channels as numbers.
std::string text(GridColour c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// CIE L* of an sRGB colour (IEC 61966-2-1 decoding, D65 luminance).
double lightness(GridColour c) {
  // Undoes the sRGB transfer curve, since the luminance weights apply to linear light and not to
  // stored channel values.
  const auto linear = [](unsigned char v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  // The weights add up to 1, so white has luminance 1 and lightness 100.
  const double y = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  // The cube root is replaced by a straight line for very dark colours. Both branches meet at
  // lightness 8, where the luminance is 216/24389, so the scale has no jump.
  return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : 24389.0 / 27 * y;
}

TEST(GridColourMap, EndsAndClamping) {
  // Positions outside 0 to 1 take the nearest end, and NaN is treated as 0 instead of reaching the
  // choice of stops. The row at 0.125 lies halfway between two stops, so it tests the mixing and
  // not just the table.
  const struct {
    GridPalette palette;
    double t;
    GridColour expected;
    const char* source;
  } rows[] = {
      {GridPalette::viridis, 0.0, {68, 1, 84}, "matplotlib _viridis_data[0] x 255"},
      {GridPalette::viridis, 1.0, {253, 231, 37}, "matplotlib _viridis_data[255] x 255"},
      {GridPalette::cividis, 0.0, {0, 34, 78}, "matplotlib _cividis_data[0] x 255"},
      {GridPalette::cividis, 1.0, {254, 232, 56}, "matplotlib _cividis_data[255] x 255"},
      {GridPalette::rainbow, 0.0, {40, 60, 200}, "the first stop, blue"},
      {GridPalette::rainbow, 0.5, {60, 190, 70}, "the middle stop, green"},
      {GridPalette::rainbow, 1.0, {210, 40, 40}, "the last stop, red"},
      {GridPalette::rainbow, 0.125, {35, 125, 210}, "hand: halfway blue to cyan, (40+30)/2 = 35"},
      {GridPalette::viridis, -3.0, {68, 1, 84}, "clamped below"},
      {GridPalette::cividis, 7.0, {254, 232, 56}, "clamped above"},
      {GridPalette::rainbow,
       std::numeric_limits<double>::quiet_NaN(),
       {40, 60, 200},
       "not finite: 0"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(text(qageocvt::rampColour(row.t, row.palette)), text(row.expected)) << row.source;
  EXPECT_EQ(text(qageocvt::rampColour(0.0)), "68,1,84") << "viridis is the default";
}

// The ramp mixes a few stops linearly, so it can only approximate the published curve. Three units
// of 255 is the accepted distance in each channel: for viridis entry 120 the source red is about
// 35.1, so 33 to 38 pass.
TEST(GridColourMap, BetweenStopsWithinThreeUnitsOfTheSource) {
  // Entries of lib/matplotlib/_cm_listed.py that fall between the stops,
  // where the mixing of two stops departs most from the curve.
  const struct {
    GridPalette palette;
    int entry;
    double r, g, b;
  } rows[] = {
      {GridPalette::viridis, 8, 0.277018, 0.050344, 0.375715},
      {GridPalette::viridis, 120, 0.137770, 0.537492, 0.554906},
      {GridPalette::viridis, 152, 0.132268, 0.655014, 0.519661},
      {GridPalette::viridis, 200, 0.440137, 0.811138, 0.340967},
      {GridPalette::viridis, 232, 0.762373, 0.876424, 0.137064},
      {GridPalette::viridis, 243, 0.876168, 0.891125, 0.095250},
      {GridPalette::viridis, 250, 0.945636, 0.899815, 0.112838},
      {GridPalette::cividis, 8, 0.000000, 0.157932, 0.357521},
      {GridPalette::cividis, 19, 0.000000, 0.186915, 0.435532},
      {GridPalette::cividis, 27, 0.058378, 0.206629, 0.439531},
      {GridPalette::cividis, 100, 0.394568, 0.406236, 0.438986},
      {GridPalette::cividis, 200, 0.769353, 0.707035, 0.408516},
      {GridPalette::cividis, 246, 0.968469, 0.869819, 0.241310},
      {GridPalette::cividis, 253, 0.995249, 0.898384, 0.207561},
  };
  for (const auto& row : rows) {
    // The source table has 256 entries, so entry 0 sits at position 0 and entry 255 at position 1.
    // Entry 120 is at about 0.471.
    const GridColour c = qageocvt::rampColour(row.entry / 255.0, row.palette);
    // The channel that is furthest off decides, so a good match in two channels cannot hide a bad
    // third one.
    const double worst = std::max(
        {std::fabs(c.r - row.r * 255), std::fabs(c.g - row.g * 255), std::fabs(c.b - row.b * 255)});
    EXPECT_LE(worst, 3) << "palette " << static_cast<int>(row.palette) << " entry " << row.entry
                        << ": got " << text(c) << ", source " << row.r * 255 << "," << row.g * 255
                        << "," << row.b * 255;
  }
}

TEST(GridColourMap, LightnessRisesEvenlyAlongTheUniformPalettes) {
  constexpr int kSteps = 32;
  for (const GridPalette palette : {GridPalette::viridis, GridPalette::cividis}) {
    // Both start at the far end of what is possible, so the first step replaces them.
    double smallest = 100, largest = 0;
    for (int k = 1; k <= kSteps; ++k) {
      const double step = lightness(qageocvt::rampColour(double(k) / kSteps, palette)) -
                          lightness(qageocvt::rampColour(double(k - 1) / kSteps, palette));
      smallest = std::min(smallest, step);
      largest = std::max(largest, step);
    }
    // A positive smallest step means lightness rises in every interval, so a higher value never
    // looks darker at this step width.
    EXPECT_GT(smallest, 0) << "palette " << static_cast<int>(palette);
    // The steps need not be equal, because channels are rounded to whole numbers and stops are
    // joined by straight lines. A factor of two is the limit.
    EXPECT_LE(largest, 2 * smallest) << "palette " << static_cast<int>(palette);
  }
}

// The position is the distance from the minimum divided by the width of the range: 0 in -5 to 15
// gives 5 / 20 = 0.25. When both ends are equal that would divide by zero, and the middle of the
// palette is used.
TEST(GridColourMap, ValuesWithinTheirRange) {
  const struct {
    float value, minValue, maxValue;
    GridPalette palette;
    double t;
    const char* source;
  } rows[] = {
      {-5, -5, 15, GridPalette::viridis, 0, "the smallest value"},
      {15, -5, 15, GridPalette::viridis, 1, "the largest value"},
      {0, -5, 15, GridPalette::cividis, 0.25, "hand: 5 of 20"},
      {5, -5, 15, GridPalette::rainbow, 0.5, "hand: the middle of -5..15"},
      {3, 3, 3, GridPalette::viridis, 0.5, "an empty range: the middle"},
  };
  for (const auto& row : rows) {
    const auto c = qageocvt::gridValueColour(row.value, row.minValue, row.maxValue, row.palette);
    // The result is dereferenced next, so an empty one has to end the test here.
    ASSERT_TRUE(c.has_value()) << row.source;
    // The expected colour comes from rampColour itself, so this checks only where a value is
    // placed and does not depend on the palettes' stops.
    EXPECT_EQ(text(*c), text(qageocvt::rampColour(row.t, row.palette))) << row.source;
  }
}

TEST(GridColourMap, NodesWithoutValueHaveNoColour) {
  // 9998 is the smallest value that counts as missing, the same limit the height grid uses. Such
  // values lie far above the range but must not be clamped to its top colour, since that would
  // draw a gap as a maximum.
  const float noValues[] = {9998, 1e9f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
  for (const float v : noValues)
    EXPECT_FALSE(qageocvt::gridValueColour(v, -5, 15).has_value()) << "value " << v;
}

}  // namespace
