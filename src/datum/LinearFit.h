// A least-squares fit of a model that is linear in its unknowns, from control
// points that each give the same number of observations, all of weight 1, with
// the precision figures and gross-error rules of the seven-parameter solve:
// residuals v = A x - l, sigma0 = sqrt(v'v / r) with the redundancy r = n - u
// over the observations of the points used, the cofactors Q = N^-1 of the
// unknowns and q_vv = 1 - a'Q a of each observation (Koch, Parameter Estimation
// and Hypothesis Testing in Linear Models, 3.4). The normal equations are
// solved with CPar7Solver's band LDL^T routines.
//
// The caller reduces its coordinates (centred on the points, divided by their
// extent) so that N keeps its digits; every figure here is in those units.
//
// Rules (GrossErrorRules.h), each followed by a new solution until no point is
// dropped: twoSigma drops, for each of a point's first two observations (x
// and y; a third takes no part, as Z in the seven-parameter solve), the point
// that the 2-sigma rule marks; snooping drops the one point with the largest
// normalised residual above the critical value. Neither drops a point whose
// loss would leave a redundancy below kMinRedundancyLeft.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace qageocvt {

enum class FitRule { none, twoSigma, snooping };

// The largest condition number of the scaled normal matrix that is solved: a
// larger one leaves fewer than about four of a double's sixteen digits.
inline constexpr double kMaxFitCondition = 1e12;
inline constexpr int kMinRedundancyLeft = 2;

struct LinearFitProblem {
  int unknowns = 0;
  int perPoint = 0;                  // observations per point
  std::vector<double> design;        // row-major: perPoint rows of unknowns per point
  std::vector<double> observations;  // one per row

  std::size_t points() const;
  void add(std::span<const double> row, double observation);
  const double* row(std::size_t observation) const;
};

struct LinearFit {
  std::vector<double> unknowns;
  std::vector<double> cofactors;  // unknowns x unknowns, row-major
  std::vector<double> residuals;  // per observation, of every point, used or not
  std::vector<int> used;          // per point: 1 when in the solution
  double sigma0 = 0;
  int redundancy = 0;
  int pointsUsed = 0;
  // Of the scaled normal matrix of the points used; above kMaxFitCondition the
  // fit stopped there and its other figures mean nothing.
  double condition = 0;

  double cofactor(int i, int j) const;
  // q_vv of one observation of a point.
  double residualCofactor(const LinearFitProblem& problem, std::size_t observation) const;
};

LinearFit fitLinear(const LinearFitProblem& problem, FitRule rule, double criticalValue);

// The precision of parameters p = f(x) of the unknowns x: standard deviations
// sigma0 sqrt(diag(G Q G^T)) and the correlations of G Q G^T, with G the
// Jacobian of f (unknowns x unknowns, row-major); sigma0 multiplied by
// sigmaUnit, the size of the fit's unit of observation (the reduction's extent).
struct FitPrecision {
  double sigma0 = 0;
  int redundancy = 0;
  int pointsUsed = 0;
  std::vector<double> std;
  std::vector<std::vector<double>> correlation;
};
FitPrecision fitPrecision(const LinearFit& fit, std::span<const double> jacobian, double sigmaUnit);

// Why a fit from control points is refused.
enum class FitStatus {
  solved,
  tooFewPoints,    // fewer usable points than the model needs
  illConditioned,  // the points do not determine the unknowns to enough digits
  notFinite,       // the solution holds a value that is not finite
};

// The reason as one sentence (empty when solved); minimumPoints is what the
// model needs, condition the fit's.
std::string fitRefusal(FitStatus status, int minimumPoints, double condition, bool afterRejection);

}  // namespace qageocvt
