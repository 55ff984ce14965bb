/*
 * Unpacks the triangle into a full square, scales it to a unit diagonal, then rotates it until the
 * diagonal holds the eigenvalues, and returns the largest over the smallest. Scaling first keeps
 * the units of the unknowns out of the result. A matrix that cannot be judged gives infinity
 * instead of an error.
 */
#include "datum/ScaledCondition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace qageocvt {
namespace {

constexpr int kMaxSweeps = 50;

class Square {
 public:
  explicit Square(int n) : m_n(n), m_a(static_cast<std::size_t>(n) * n) {}
  double& operator()(int i, int j) { return m_a[static_cast<std::size_t>(i) * m_n + j]; }
  int size() const { return m_n; }

 private:
  int m_n;
  std::vector<double> m_a;
};

double offDiagonal(Square& a) {
  double sum = 0;
  for (int i = 0; i < a.size(); ++i)
    for (int j = 0; j < a.size(); ++j)
      if (i != j) sum += a(i, j) * a(i, j);
  return sum;
}

// Replaces a by a matrix with the same eigenvalues on its diagonal.
void diagonalise(Square& a) {
  const int n = a.size();
  // The sum reaches exactly 0 once the squares underflow; a NaN sum compares false and also ends
  // the loop, and the sweep count bounds the rest.
  for (int sweep = 0; sweep < kMaxSweeps && offDiagonal(a) > 0; ++sweep) {
    for (int p = 0; p < n - 1; ++p) {
      for (int q = p + 1; q < n; ++q) {
        if (a(p, q) == 0) continue;
        const double theta = (a(q, q) - a(p, p)) / (2 * a(p, q));
        // The smaller root of t² + 2 theta t - 1 = 0, which keeps the turn within 45 degrees. For
        // a diagonal of 1, 1 and an off-diagonal of 0.5, theta is 0, t is 1, and the diagonal
        // becomes 0.5 and 1.5.
        const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::hypot(theta, 1.0));
        const double c = 1 / std::hypot(t, 1.0), s = t * c;
        // Columns first, then rows: the eigenvalues are kept only when the rotation is applied
        // from both sides.
        for (int k = 0; k < n; ++k) {
          const double akp = a(k, p), akq = a(k, q);
          a(k, p) = c * akp - s * akq;
          a(k, q) = s * akp + c * akq;
        }
        for (int k = 0; k < n; ++k) {
          const double apk = a(p, k), aqk = a(q, k);
          a(p, k) = c * apk - s * aqk;
          a(q, k) = s * apk + c * aqk;
        }
      }
    }
  }
}

}  // namespace

double scaledCondition(std::span<const double> packed, int n) {
  constexpr double kInfinite = std::numeric_limits<double>::infinity();
  Square a(n);
  for (int i = 0, k = 0; i < n; ++i)
    for (int j = i; j < n; ++j, ++k) a(i, j) = a(j, i) = packed[k];
  std::vector<double> scale(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The negated comparison refuses NaN along with zero and negative entries, before the square
    // root.
    if (!(a(i, i) > 0) || !std::isfinite(a(i, i))) return kInfinite;
    scale[i] = 1 / std::sqrt(a(i, i));
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a(i, j) *= scale[i] * scale[j];
  diagonalise(a);
  double smallest = a(0, 0), largest = a(0, 0);
  for (int i = 1; i < n; ++i) {
    smallest = std::min(smallest, a(i, i));
    largest = std::max(largest, a(i, i));
  }
  // Rounding can turn the zero eigenvalue of a singular matrix slightly negative, which would give
  // a meaningless ratio.
  if (!(smallest > 0) || !std::isfinite(largest)) return kInfinite;
  return largest / smallest;
}

}  // namespace qageocvt
