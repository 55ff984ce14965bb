// The colour map shared by the grid pictures: the ramp's stops, clamping, no
// colour for a node without value, and values placed in their range.
#include "height/GridColourMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using qageocvt::GridColour;

bool same(GridColour a, GridColour b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST(GridColourMap, RampStopsAndClamping) {
  const struct {
    double t;
    GridColour expected;
    const char* source;
  } rows[] = {
      {0.0, {40, 60, 200}, "the first stop, blue"},
      {0.5, {60, 190, 70}, "the middle stop, green"},
      {1.0, {210, 40, 40}, "the last stop, red"},
      {0.125, {35, 125, 210}, "hand: halfway blue to cyan, (40+30)/2 = 35, 125, 210"},
      {-3.0, {40, 60, 200}, "clamped below"},
      {7.0, {210, 40, 40}, "clamped above"},
      {std::numeric_limits<double>::quiet_NaN(), {40, 60, 200}, "not finite: 0"},
  };
  for (const auto& row : rows) {
    const GridColour c = qageocvt::rampColour(row.t);
    EXPECT_TRUE(same(c, row.expected))
        << row.source << ": got " << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(GridColourMap, ValuesWithinTheirRange) {
  const struct {
    float value, minValue, maxValue;
    GridColour expected;
    const char* source;
  } rows[] = {
      {-5, -5, 15, {40, 60, 200}, "the smallest value is blue"},
      {15, -5, 15, {210, 40, 40}, "the largest value is red"},
      {5, -5, 15, {60, 190, 70}, "hand: the middle of -5..15"},
      {3, 3, 3, {60, 190, 70}, "an empty range: the middle"},
  };
  for (const auto& row : rows) {
    const auto c = qageocvt::gridValueColour(row.value, row.minValue, row.maxValue);
    ASSERT_TRUE(c.has_value()) << row.source;
    EXPECT_TRUE(same(*c, row.expected))
        << row.source << ": got " << int(c->r) << "," << int(c->g) << "," << int(c->b);
  }
}

TEST(GridColourMap, NodesWithoutValueHaveNoColour) {
  const float noValues[] = {9998, 1e9f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()};
  for (const float v : noValues)
    EXPECT_FALSE(qageocvt::gridValueColour(v, -5, 15).has_value()) << "value " << v;
}

}  // namespace
