// Normal equations and the band LDL^T solver of CPar7Solver.
#include <algorithm>
#include <vector>

#include "datum/Par7Solver.h"

namespace qageocvt {
namespace {

// Offsets of the rows of a band matrix stored row by row.
class BandLayout {
 public:
  BandLayout(int n, int w) : m_n(n), m_w(std::min(w, n)) {}

  int width() const { return m_w; }
  // Last column stored in row i.
  int last(int i) const { return std::min(m_n - 1, i + m_w - 1); }
  // Offset of element (i, i): rows 0 .. n-w are full (w elements); row r beyond
  // holds n - r elements.
  std::size_t row(int i) const {
    const long full = m_n - m_w + 1;
    if (i <= full) return static_cast<std::size_t>(static_cast<long>(i) * m_w);
    const long tail = i - full;
    return static_cast<std::size_t>(full * m_w + tail * m_n - (full + i - 1) * tail / 2);
  }
  std::size_t at(int i, int j) const { return row(i) + static_cast<std::size_t>(j - i); }
  // Offset of the first multiplier of row i: each row stores one fewer than its band.
  std::size_t multipliers(int i) const { return row(i) - static_cast<std::size_t>(i); }

 private:
  int m_n;
  int m_w;
};

}  // namespace

void CPar7Solver::NormalAdd(const double* a, int n, double o, double* normal, double* rhs,
                            double weight) {
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) normal[at++] += weight * a[i] * a[j];
    rhs[i] += weight * a[i] * o;
  }
}

std::size_t CPar7Solver::BandSize(int n, int w) {
  if (n < 1 || w < 1) return 0;
  return BandLayout(n, w).row(n);
}

void CPar7Solver::BandLdlFactor(const double* band, int n, int w, double* pivots,
                                double* multipliers) {
  if (n < 1 || w < 1) return;
  const BandLayout layout(n, w);
  std::vector<double> a(band, band + BandSize(n, w));
  for (int k = 0; k + 1 < n; ++k) {
    const double d = a[layout.at(k, k)];
    pivots[k] = d;
    double* l = multipliers + layout.multipliers(k);
    for (int j = k + 1; j <= layout.last(k); ++j) {
      const double lkj = a[layout.at(k, j)] / d;
      l[j - k - 1] = lkj;
      for (int i = j; i <= layout.last(k); ++i) a[layout.at(j, i)] -= lkj * a[layout.at(k, i)];
    }
  }
  pivots[n - 1] = a[layout.at(n - 1, n - 1)];
}

void CPar7Solver::BandLdlSubst(const double* pivots, const double* multipliers, const double* rhs,
                               double* x, int n, int w) {
  if (n < 1 || w < 1) return;
  const BandLayout layout(n, w);
  std::vector<double> y(rhs, rhs + n);
  for (int k = 0; k + 1 < n; ++k) {
    const double* l = multipliers + layout.multipliers(k);
    for (int j = k + 1; j <= layout.last(k); ++j) y[j] -= l[j - k - 1] * y[k];
  }
  x[n - 1] = y[n - 1] / pivots[n - 1];
  for (int i = n - 2; i >= 0; --i) {
    const double* l = multipliers + layout.multipliers(i);
    double xi = y[i] / pivots[i];
    for (int j = layout.last(i); j > i; --j) xi -= l[j - i - 1] * x[j];
    x[i] = xi;
  }
}

void CPar7Solver::BandLdlSolve(const double* band, const double* rhs, double* x, int n, int w) {
  if (n < 1 || w < 1) return;
  std::vector<double> pivots(static_cast<std::size_t>(n));
  // At least one element, so that the pointer is never null.
  std::vector<double> multipliers(std::max<std::size_t>(1, BandSize(n, w) - n));
  BandLdlFactor(band, n, w, pivots.data(), multipliers.data());
  BandLdlSubst(pivots.data(), multipliers.data(), rhs, x, n, w);
}

}  // namespace qageocvt
