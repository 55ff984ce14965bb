#include "height/GridColourMap.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "height/GridInterpolation.h"

namespace qageocvt {
namespace {

// A stop of a ramp: its place along the ramp, from 0 to the last stop's place
// (for viridis and cividis the entry, of 256, of the map it is taken from),
// and the colour there; colours between stops are mixed linearly.
struct Stop {
  int index;
  GridColour colour;
};

// Every sixteenth entry of matplotlib's _viridis_data (van der Walt and Smith,
// CC0; lib/matplotlib/_cm_listed.py), times 255 and rounded, with entry 246,
// where blue turns from falling to rising.
constexpr Stop kViridis[] = {
    {0, {68, 1, 84}},      {16, {72, 24, 106}},   {32, {71, 45, 123}},   {48, {66, 64, 134}},
    {64, {59, 82, 139}},   {80, {51, 99, 141}},   {96, {44, 114, 142}},  {112, {38, 130, 142}},
    {128, {33, 145, 140}}, {144, {31, 160, 136}}, {160, {40, 174, 128}}, {176, {63, 188, 115}},
    {192, {94, 201, 98}},  {208, {132, 212, 75}}, {224, {173, 220, 48}}, {240, {216, 226, 25}},
    {246, {231, 228, 25}}, {255, {253, 231, 37}},
};

// Every sixteenth entry of matplotlib's _cividis_data (Nuñez, Anderton and
// Renslow, PLOS ONE 13(7) 2018; lib/matplotlib/_cm_listed.py), times 255 and
// rounded, with entries 22 and 251, where red starts rising and blue turns.
constexpr Stop kCividis[] = {
    {0, {0, 34, 78}},       {16, {0, 46, 106}},     {22, {0, 49, 113}},     {32, {26, 56, 111}},
    {48, {50, 67, 109}},    {64, {67, 78, 108}},    {80, {83, 90, 109}},    {96, {97, 101, 111}},
    {112, {111, 112, 115}}, {128, {125, 124, 120}}, {144, {140, 136, 120}}, {160, {155, 148, 118}},
    {176, {171, 160, 114}}, {192, {188, 174, 108}}, {208, {205, 187, 99}},  {224, {222, 201, 88}},
    {240, {240, 216, 70}},  {251, {253, 227, 52}},  {255, {254, 232, 56}},
};

// Blue, cyan, green, yellow, red at even steps.
constexpr Stop kRainbow[] = {
    {0, {40, 60, 200}},  {1, {30, 190, 220}}, {2, {60, 190, 70}},
    {3, {240, 220, 40}}, {4, {210, 40, 40}},
};

std::span<const Stop> stopsOf(GridPalette palette) {
  switch (palette) {
    case GridPalette::cividis:
      return kCividis;
    case GridPalette::rainbow:
      return kRainbow;
    case GridPalette::viridis:
      break;
  }
  return kViridis;
}

}  // namespace

GridColour rampColour(double t, GridPalette palette) {
  const std::span<const Stop> stops = stopsOf(palette);
  const double at = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0) * stops.back().index;
  const auto after = std::find_if(stops.begin() + 1, stops.end() - 1,
                                  [at](const Stop& s) { return at <= s.index; });
  const Stop& a = *(after - 1);
  const Stop& b = *after;
  const double f = (at - a.index) / (b.index - a.index);
  const auto mix = [f](unsigned char x, unsigned char y) {
    return static_cast<unsigned char>(std::lround(x * (1 - f) + y * f));
  };
  return {mix(a.colour.r, b.colour.r), mix(a.colour.g, b.colour.g), mix(a.colour.b, b.colour.b)};
}

std::optional<GridColour> gridValueColour(float value, float minValue, float maxValue,
                                          GridPalette palette) {
  if (!nodeHasValue(value)) return std::nullopt;
  const double range = static_cast<double>(maxValue) - minValue;
  return rampColour(range > 0 ? (value - minValue) / range : 0.5, palette);
}

}  // namespace qageocvt
