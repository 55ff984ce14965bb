/*
 * Tests residuals for gross errors, as a set over the active points or one by one, and keeps no
 * state between calls.
 */
#include "datum/GrossErrorRules.h"

#include <cmath>

namespace qageocvt {

std::optional<int> twoSigmaOutlier(std::span<const double> residuals, std::span<const int> active) {
  double sum = 0;
  int m = 0;
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    if (!active[i]) continue;
    sum += residuals[i];
    ++m;
  }
  if (m == 0) return std::nullopt;
  const double mean = sum / m;
  double squares = 0;
  double largest = 0;
  int worst = -1;  // the first point with the largest absolute residual
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    if (!active[i]) continue;
    squares += (residuals[i] - mean) * (residuals[i] - mean);
    if (worst < 0 || std::fabs(residuals[i]) > largest) {
      largest = std::fabs(residuals[i]);
      worst = static_cast<int>(i);
    }
  }
  const double deviation = std::sqrt(squares / m);
  // The residual itself is tested, not its distance from the mean: 0, 0, 0, 0, 0, 10 has deviation
  // 3.73, and 10 > 7.45 marks index 5. All-zero residuals mark none, since 0 > 0 fails.
  if (!(largest > kTwoSigmaFactor * deviation)) return std::nullopt;
  return worst;
}

std::optional<double> normalisedResidual(double v, double sigma0, double qvv) {
  if (!(qvv > 0) || !(sigma0 > 0)) return std::nullopt;
  return std::fabs(v) / (sigma0 * std::sqrt(qvv));
}

}  // namespace qageocvt
