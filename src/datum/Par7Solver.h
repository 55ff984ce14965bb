// CPar7Solver: the seven parameters of CQaPar7Cvt by linear least squares from
// control points known in both geocentric systems, with optional rejection of
// gross errors in repeated passes; and the normal-equation and band LDL^T
// routines that it and the control-point calculator's report use.
//
// Linear model: the forward transformation in its linear form (Par7Model.h),
// unknowns u0..u6 = Dx, Dy, Dz, k = 1 + Scale, k*Rx, k*Ry, k*Rz. Every observation has weight 1.
// Residuals are WC minus transformed LC, metres.
//
// Rejection (detect on): after each pass the active point with the largest |rX|
// is dropped when |rX| > 2 sX, and independently the one with the largest |rY|
// when |rY| > 2 sY (s over the active points with divisor m; Z takes no part).
// Passes continue while the active count changes and more than 6 points remain.
//
// Data snooping (SolveBySnooping): after each pass the used point with the
// largest normalised residual w = |v| / (sigma0 sqrt(q_vv)) over its three
// coordinates is dropped when w exceeds the critical value, and another pass
// runs; it ends when no w exceeds it or only 4 points remain (Baarda, A Testing
// Procedure for Use in Geodetic Networks, 1968). Each pass is linear in the
// number of points, so the whole costs at most m^2.
// Note the test is relative: with exact data, rounding-level residuals can still
// exceed twice their standard deviation.
//
// Band storage: a symmetric n x n matrix with half-bandwidth w (w counts the
// diagonal) is stored by rows, row i holding (i, i) .. (i, min(n-1, i+w-1));
// with w = n this is the packed upper triangle. No pivoting and no test for a
// zero pivot: a singular matrix gives non-finite or meaningless values.
#pragma once

#include <cstddef>
#include <vector>

#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Cofactors.h"
#include "datum/Par7Model.h"

namespace qageocvt {

class CPar7Solver {
 public:
  static constexpr int kUnknowns = par7model::kUnknowns;
  static constexpr int kPackedSize = kUnknowns * (kUnknowns + 1) / 2;  // 28

  // Runs the passes; result gets Dx, Dy, Dz, Rx, Ry, Rz, Scale of the last pass.
  // 0 for a null pointer or count < 3, else 1.
  int SolvePar7(const tagDPT3D* lc, const tagDPT3D* wc, int count, double* result, int detect);
  // SolvePar7, then the residual listing, then target->Set_Cvt_Par with the
  // result; 0 (target untouched, nothing listed) when SolvePar7 refuses.
  int SolveInto(CQaPar7Cvt* target, const tagDPT3D* lc, const tagDPT3D* wc, int count, int detect);
  // The same with a choice of rule; criticalValue serves snooping only.
  int SolveInto(CQaPar7Cvt* target, const tagDPT3D* lc, const tagDPT3D* wc, int count,
                QaPar7Detect detect, double criticalValue);
  // Passes with data snooping; result and return as SolvePar7.
  int SolveBySnooping(const tagDPT3D* lc, const tagDPT3D* wc, int count, double* result,
                      double criticalValue);
  // The precision of the last solution over the points it used; lc as given to
  // the solution.
  QaPar7Precision Precision(const tagDPT3D* lc) const;
  // The same with the shifts about the centroid of the LC points used
  // (Par7Centre.h), which goes to *centre.
  QaPar7Precision PrecisionAboutCentre(const tagDPT3D* lc, tagDPT3D* centre) const;

  // "rx= .. ry= .. rz= .." per point, to the diagnostics sink.
  void PrintRes() const;

  // Applies the seven parameters (Dx, Dy, Dz, Rx, Ry, Rz, Scale) to one point.
  static void ApplyPar7(double x, double y, double z, const double* par, double* X, double* Y,
                        double* Z);

  // Adds the X, Y and Z observation rows of one point (weight 1) to the packed
  // 7 x 7 normal matrix (kPackedSize doubles) and right-hand side.
  static void AddPoint(const tagDPT3D& lc, const tagDPT3D& wc, double* normal, double* rhs);
  // Adds one observation (row a of n coefficients, observation o, weight) to the
  // packed upper-triangle normal matrix and the right-hand side.
  static void NormalAdd(const double* a, int n, double o, double* normal, double* rhs,
                        double weight);
  // Number of doubles of the band storage, w * (2n - w + 1) / 2 (w taken as at
  // most n); 0 when n or w is below 1.
  static std::size_t BandSize(int n, int w);
  // Factors the band matrix: n pivots, BandSize(n, w) - n multipliers stored
  // row by row. The matrix is left unchanged.
  static void BandLdlFactor(const double* band, int n, int w, double* pivots, double* multipliers);
  // Solves with the factors; rhs is left unchanged.
  static void BandLdlSubst(const double* pivots, const double* multipliers, const double* rhs,
                           double* x, int n, int w);
  // Solves band * x = rhs; band and rhs are left unchanged. n or w below 1:
  // nothing is written. A w above n is taken as n.
  static void BandLdlSolve(const double* band, const double* rhs, double* x, int n, int w);

  // The state of the last solution.
  int count() const { return m_count; }
  int passes() const { return m_passes; }
  const std::vector<double>& residualsX() const { return m_resX; }
  const std::vector<double>& residualsY() const { return m_resY; }
  const std::vector<double>& residualsZ() const { return m_resZ; }
  // True when the point took no part in the last pass: it was dropped before it.
  bool excluded(int point) const;

 private:
  // sigma0, the points used and the figures of the cofactors q.
  QaPar7Precision PrecisionOf(const Par7Cofactors::Matrix& q, const std::vector<int>& used) const;
  void SolveOnce(const tagDPT3D* lc, const tagDPT3D* wc, int count);
  void RejectGross();
  // Drops the point of the largest normalised residual above criticalValue;
  // false when none is dropped.
  bool RejectLargestNormalised(const tagDPT3D* lc, double criticalValue);
  void Start(int count);
  std::vector<int> UsedFlags() const;
  double Sigma0(const std::vector<int>& used) const;
  int activeCount() const;

  int m_count = 0;
  int m_passes = 0;
  double m_par[kUnknowns] = {};
  std::vector<double> m_resX;
  std::vector<double> m_resY;
  std::vector<double> m_resZ;
  std::vector<int> m_active;        // 1 while the point takes part
  std::vector<int> m_droppedAfter;  // pass after which the point was dropped, 0 if never
};

}  // namespace qageocvt
