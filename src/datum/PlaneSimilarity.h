// Four parameters in the plane: the similarity transformation between the
// easting and northing of two projected systems, (x, y) -> (x', y'):
//   x' = Dx + (1 + Scale) (x cos Rotation - y sin Rotation)
//   y' = Dy + (1 + Scale) (x sin Rotation + y cos Rotation)
// (Ghilani, Adjustment Computations, 6th ed., 18.2, the two-dimensional
// conformal transformation). Dx, Dy in metres; Rotation in radians, positive
// anticlockwise (from east towards north); Scale the difference from unity, as
// the seven parameters' Scale. The reverse is the exact inverse.
//
// Sign convention against PROJ: its two-dimensional helmert (+theta, in
// arc-seconds) turns the other way, x' = x0 + s (x cos theta + y sin theta),
// y' = y0 + s (-x sin theta + y cos theta), with s a factor (not ppm): so
// theta = -Rotation and s = 1 + Scale.
#pragma once

#include <array>

namespace qageocvt {

inline constexpr int kPlaneParameterCount = 4;
inline constexpr std::array<const char*, kPlaneParameterCount> kPlaneParameterNames = {
    "Dx", "Dy", "Rotation", "Scale"};

struct PlaneSimilarity {
  double dx = 0;
  double dy = 0;
  double rotation = 0;
  double scale = 0;

  std::array<double, kPlaneParameterCount> values() const { return {dx, dy, rotation, scale}; }
  static PlaneSimilarity of(const std::array<double, kPlaneParameterCount>& values) {
    return {values[0], values[1], values[2], values[3]};
  }

  void forward(double x, double y, double* xOut, double* yOut) const;
  void reverse(double x, double y, double* xOut, double* yOut) const;
};

}  // namespace qageocvt
