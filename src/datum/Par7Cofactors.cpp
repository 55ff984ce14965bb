/*
 * Derives the cofactors of a seven-parameter fit from the geometry of the points used. The
 * constructor finds their centroid and extent, sums the normal matrix in reduced coordinates and
 * inverts it; the other methods only read that inverse. The two parameter methods differ just in
 * the matrix t they hand to carried(), which applies the Jacobian and propagates the inverse
 * through the product.
 */
#include "datum/Par7Cofactors.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "datum/Par7Solver.h"

namespace qageocvt {
namespace {

constexpr int kN = Par7Cofactors::kUnknowns;

double quadratic(const Par7Cofactors::Matrix& q, const double* a) {
  double sum = 0;
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j) sum += a[i] * q[i][j] * a[j];
  return sum;
}

}  // namespace

Par7Cofactors::Par7Cofactors(std::span<const tagDPT3D> lc, std::span<const int> used) {
  int m = 0;
  for (std::size_t i = 0; i < lc.size(); ++i) {
    if (!used[i]) continue;
    m_centre.x += lc[i].x;
    m_centre.y += lc[i].y;
    m_centre.z += lc[i].z;
    ++m;
  }
  // With no point used, the centre stays at the origin, the extent at 1 and the inverse all zero;
  // going on would divide by m = 0.
  if (m == 0) return;
  m_centre = {m_centre.x / m, m_centre.y / m, m_centre.z / m};
  double extent = 0;
  for (std::size_t i = 0; i < lc.size(); ++i)
    if (used[i])
      extent = std::max({extent, std::fabs(lc[i].x - m_centre.x), std::fabs(lc[i].y - m_centre.y),
                         std::fabs(lc[i].z - m_centre.z)});
  // Coincident points have an extent of 0; the default of 1 is then kept, because reduced()
  // divides by it.
  if (extent > 0) m_extent = extent;

  double normal[CPar7Solver::kPackedSize] = {};
  double rhs[kN] = {};
  // The WC position is passed as zero because only the normal matrix is wanted here; rhs is filled
  // but not read afterwards.
  for (std::size_t i = 0; i < lc.size(); ++i)
    if (used[i]) CPar7Solver::AddPoint(reduced(lc[i]), {}, normal, rhs);
  double pivots[kN];
  // The kN diagonal entries go to pivots, so the multipliers take that many fewer than the whole
  // band.
  std::vector<double> multipliers(CPar7Solver::BandSize(kN, kN) - kN);
  CPar7Solver::BandLdlFactor(normal, kN, kN, pivots, multipliers.data());
  // One factorisation serves all the columns: solving for the unit vector of a column gives that
  // column of the inverse.
  for (int column = 0; column < kN; ++column) {
    double unit[kN] = {};
    double x[kN];
    unit[column] = 1;
    CPar7Solver::BandLdlSubst(pivots, multipliers.data(), unit, x, kN, kN);
    for (int row = 0; row < kN; ++row) m_q[row][column] = x[row];
  }
}

tagDPT3D Par7Cofactors::reduced(const tagDPT3D& p) const {
  return {(p.x - m_centre.x) / m_extent, (p.y - m_centre.y) / m_extent,
          (p.z - m_centre.z) / m_extent};
}

Par7Cofactors::Matrix Par7Cofactors::parameters(const double* par) const {
  // u = T u'': u3..u6 = u''3..u''6 / d, u0..u2 = u''0..u''2 - B u''3..u''6 / d, with
  // B the coefficients of u3..u6 in the linear form at the centre (Par7Model.h).
  const tagDPT3D& c = m_centre;
  const double d = m_extent;
  const double b[3][4] = {{c.x, 0, -c.z, c.y}, {c.y, c.z, 0, -c.x}, {c.z, -c.y, c.x, 0}};
  Matrix t{};
  for (int i = 0; i < 3; ++i) {
    t[i][i] = 1;
    // Undoing the centring mixes the shifts with scale and rotations. With d = 1000 and c.x =
    // 4,000,000, a reduced u''3 of 1 is 0.001 in u3 and takes 4000 off the x shift.
    for (int j = 0; j < 4; ++j) t[i][3 + j] = -b[i][j] / d;
  }
  for (int j = 3; j < kN; ++j) t[j][j] = 1 / d;
  return carried(t, par);
}

Par7Cofactors::Matrix Par7Cofactors::parametersAboutCentre(const double* par) const {
  Matrix t{};  // u''0..u''2 are the shifts at the centre; u''3..u''6 as in parameters()
  for (int i = 0; i < 3; ++i) t[i][i] = 1;
  for (int j = 3; j < kN; ++j) t[j][j] = 1 / m_extent;
  return carried(t, par);
}

Par7Cofactors::Matrix Par7Cofactors::carried(const Matrix& t, const double* par) const {
  // Jacobian of (Dx, Dy, Dz, Rx, Ry, Rz, Scale) by u at the solution.
  const double k = 1 + par[6];
  Matrix jacobian{};
  for (int i = 0; i < 3; ++i) jacobian[i][i] = 1;
  for (int i = 0; i < 3; ++i) {
    jacobian[3 + i][4 + i] = 1 / k;
    jacobian[3 + i][3] = -par[3 + i] / k;  // d(kR/k)/dk = -R/k
  }
  jacobian[6][3] = 1;

  Matrix g{};  // jacobian * t
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j)
      for (int l = 0; l < kN; ++l) g[i][j] += jacobian[i][l] * t[l][j];
  Matrix gq{};
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j)
      for (int l = 0; l < kN; ++l) gq[i][j] += g[i][l] * m_q[l][j];
  Matrix result{};
  // Indexing g as [j][l] multiplies by its transpose without forming it.
  for (int i = 0; i < kN; ++i)
    for (int j = 0; j < kN; ++j)
      for (int l = 0; l < kN; ++l) result[i][j] += gq[i][l] * g[j][l];
  return result;
}

std::array<double, 3> Par7Cofactors::residuals(const tagDPT3D& p) const {
  // The rows must be built in the same reduced coordinates as m_q. The quadratic form does not
  // change under a change of unknowns, so the result also holds for the geocentric equations.
  const par7model::ObservationRows rows = par7model::observationRows(reduced(p));
  return {1 - quadratic(m_q, rows.x), 1 - quadratic(m_q, rows.y), 1 - quadratic(m_q, rows.z)};
}

}  // namespace qageocvt
