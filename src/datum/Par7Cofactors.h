// The cofactor matrices of the seven-parameter least-squares solution (weight 1
// for every coordinate): Q = N^-1 of the linear unknowns, carried to the seven
// parameters (Dx, Dy, Dz, Rx, Ry, Rz, Scale), and the residual cofactors
// q_vv = 1 - a^T Q a of each observation (Koch, Parameter Estimation and
// Hypothesis Testing in Linear Models, 3.4).
//
// Conditioning: geocentric coordinates are millions of metres while a network
// spans kilometres, so N is built in coordinates centred on the points used and
// divided by their extent, u'' = S u, and carried back with S^-1; the inverse of
// N in geocentric metres would lose most of its digits.
#pragma once

#include <array>
#include <span>

#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Model.h"

namespace qageocvt {

class Par7Cofactors {
 public:
  static constexpr int kUnknowns = par7model::kUnknowns;
  using Matrix = std::array<std::array<double, kUnknowns>, kUnknowns>;

  // From the LC points of the observation equations; used[i] != 0 for the
  // points that take part.
  Par7Cofactors(std::span<const tagDPT3D> lc, std::span<const int> used);

  // Cofactors of the seven parameters at the solution par (Dx .. Scale), by the
  // Jacobian of Rx = kRx / k, ..., Scale = k - 1.
  Matrix parameters(const double* par) const;
  // The same with the shifts taken about centre() (Par7Centre.h): the centred
  // shifts Dc = D + (1 + Scale) R C - C are the linear form's shifts at C.
  Matrix parametersAboutCentre(const double* par) const;
  // The centroid of the points used.
  const tagDPT3D& centre() const { return m_centre; }
  // q_vv of the X, Y and Z observations of a used point with LC position p.
  std::array<double, 3> residuals(const tagDPT3D& p) const;

 private:
  tagDPT3D reduced(const tagDPT3D& p) const;
  // G Q G^T with G = Jacobian(par) t, t taking the reduced unknowns to the
  // linear ones.
  Matrix carried(const Matrix& t, const double* par) const;

  tagDPT3D m_centre{};
  double m_extent = 1;
  Matrix m_q{};  // inverse normal matrix of the centred, scaled unknowns
};

}  // namespace qageocvt
