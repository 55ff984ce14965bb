#include "height/GridColourMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "height/GridInterpolation.h"

namespace qageocvt {

GridColour rampColour(double t) {
  constexpr std::array<GridColour, 5> stops = {GridColour{40, 60, 200}, GridColour{30, 190, 220},
                                               GridColour{60, 190, 70}, GridColour{240, 220, 40},
                                               GridColour{210, 40, 40}};
  t = std::clamp(std::isfinite(t) ? t : 0.0, 0.0, 1.0) * (stops.size() - 1);
  const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(t), stops.size() - 2);
  const double f = t - static_cast<double>(k);
  const auto mix = [f](unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(std::lround(a * (1 - f) + b * f));
  };
  return {mix(stops[k].r, stops[k + 1].r), mix(stops[k].g, stops[k + 1].g),
          mix(stops[k].b, stops[k + 1].b)};
}

std::optional<GridColour> gridValueColour(float value, float minValue, float maxValue) {
  if (!nodeHasValue(value)) return std::nullopt;
  const double range = static_cast<double>(maxValue) - minValue;
  return rampColour(range > 0 ? (value - minValue) / range : 0.5);
}

}  // namespace qageocvt
