// The gross-error rules that the fits from control points share (the seven
// parameters, the four plane parameters), and the correlation of two unknowns
// from their cofactors.
//
// 2-sigma rule: among the residuals of one coordinate over the active points,
// the largest in absolute value marks a gross error when it exceeds twice their
// standard deviation about their mean (divisor m).
// Normalised residual: w = |v| / (sigma0 sqrt(q_vv)), which data snooping
// compares with a critical value (Baarda, A Testing Procedure for Use in
// Geodetic Networks, 1968).
#pragma once

#include <cmath>
#include <optional>
#include <span>

namespace qageocvt {

inline constexpr double kTwoSigmaFactor = 2.0;

// The point that the 2-sigma rule marks among the active ones (active[i] != 0),
// or nothing.
std::optional<int> twoSigmaOutlier(std::span<const double> residuals, std::span<const int> active);

// w of one residual with cofactor qvv, or nothing for an observation that
// controls itself (q_vv not above 0) or without sigma0.
std::optional<double> normalisedResidual(double v, double sigma0, double qvv);

// q_ij / sqrt(q_ii q_jj) with q_ij taken as the mean of the two halves, so that
// the correlation matrix is symmetric to the bit.
inline double correlationOf(double qij, double qji, double qii, double qjj) {
  return (qij + qji) / 2 / std::sqrt(qii * qjj);
}

}  // namespace qageocvt
