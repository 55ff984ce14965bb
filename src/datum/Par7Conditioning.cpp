#include "datum/Par7Conditioning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "datum/Par7Solver.h"

namespace qageocvt {
namespace {

constexpr int kN = CPar7Solver::kUnknowns;
constexpr int kMaxSweeps = 50;

using Matrix = double[kN][kN];

double offDiagonal(const Matrix& a) {
  double sum = 0;
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j)
      if (i != j) sum += a[i][j] * a[i][j];
  return sum;
}

// Replaces a by a matrix with the same eigenvalues on its diagonal.
void diagonalise(Matrix& a) {
  for (int sweep = 0; sweep < kMaxSweeps && offDiagonal(a) > 0; ++sweep) {
    for (int p = 0; p < kN - 1; ++p) {
      for (int q = p + 1; q < kN; ++q) {
        if (a[p][q] == 0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
        const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::hypot(theta, 1.0));
        const double c = 1 / std::hypot(t, 1.0), s = t * c;
        for (int k = 0; k < kN; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < kN; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
      }
    }
  }
}

}  // namespace

double par7NormalCondition(std::span<const tagDPT3D> lc) {
  constexpr double kInfinite = std::numeric_limits<double>::infinity();
  double packed[CPar7Solver::kPackedSize] = {};
  double rhs[kN] = {};
  for (const tagDPT3D& p : lc) CPar7Solver::AddPoint(p, {0, 0, 0}, packed, rhs);
  Matrix a{};
  for (int i = 0, k = 0; i < kN; ++i)
    for (int j = i; j < kN; ++j, ++k) a[i][j] = a[j][i] = packed[k];
  double scale[kN];
  for (int i = 0; i < kN; ++i) {
    if (!(a[i][i] > 0) || !std::isfinite(a[i][i])) return kInfinite;
    scale[i] = 1 / std::sqrt(a[i][i]);
  }
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j) a[i][j] *= scale[i] * scale[j];
  diagonalise(a);
  double smallest = a[0][0], largest = a[0][0];
  for (int i = 1; i < kN; ++i) {
    smallest = std::min(smallest, a[i][i]);
    largest = std::max(largest, a[i][i]);
  }
  if (!(smallest > 0) || !std::isfinite(largest)) return kInfinite;
  return largest / smallest;
}

}  // namespace qageocvt
