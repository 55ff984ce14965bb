// The seven-parameter model, written once for the converter, the solver and the
// calculator's report. Coordinate-frame rotation (EPSG 9607) in small-angle form:
//   X' = D + (1 + Scale) R X,  R = [[1, Rz, -Ry], [-Rz, 1, Rx], [Ry, -Rx, 1]]
// and its linear form for least squares, in the unknowns
//   u = (Dx, Dy, Dz, k, k Rx, k Ry, k Rz),  k = 1 + Scale:
//   X' = u0 + u3 x + u6 y - u5 z
//   Y' = u1 + u3 y - u6 x + u4 z
//   Z' = u2 + u3 z + u5 x - u4 y
#pragma once

#include <qageocvt/QaPar7Cvt.h>

namespace qageocvt::par7model {

inline constexpr int kUnknowns = 7;

// R row by row, each entry multiplied by k.
inline void rotation(double rx, double ry, double rz, double k, double* m) {
  const double r[9] = {1, rz, -ry, -rz, 1, rx, ry, -rx, 1};
  for (int i = 0; i < 9; ++i) m[i] = r[i] * k;
}

// The coefficients of u in the linear form for the point p.
struct ObservationRows {
  double x[kUnknowns];
  double y[kUnknowns];
  double z[kUnknowns];
};

inline ObservationRows observationRows(const tagDPT3D& p) {
  return {{1, 0, 0, p.x, 0, -p.z, p.y}, {0, 1, 0, p.y, p.z, 0, -p.x}, {0, 0, 1, p.z, -p.y, p.x, 0}};
}

// The linear form evaluated at p.
inline tagDPT3D linearForm(const double* u, const tagDPT3D& p) {
  return {u[0] + u[3] * p.x - u[5] * p.z + u[6] * p.y, u[1] + u[3] * p.y + u[4] * p.z - u[6] * p.x,
          u[2] + u[3] * p.z - u[4] * p.y + u[5] * p.x};
}

}  // namespace qageocvt::par7model
