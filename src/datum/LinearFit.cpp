/*
 * Fits a linear model by least squares and repeats the solution while a gross-error rule removes
 * points. The passes share one LinearFit: solve reads its used flags and fills in the figures, a
 * rule judges those figures and clears flags, and fitLinear loops until nothing is cleared. The
 * condition number has to be checked after each solve, before the other figures are read.
 * fitPrecision then carries the cofactors over to the caller's parameters through a Jacobian, and
 * fitRefusal words the reason for a failure.
 */
#include "datum/LinearFit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "datum/GrossErrorRules.h"
#include "datum/Par7Solver.h"
#include "datum/ScaledCondition.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

double dot(const double* a, const double* b, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

// One solution over the points fit.used marks.
void solve(const LinearFitProblem& problem, LinearFit* fit) {
  const int u = problem.unknowns;
  const int k = problem.perPoint;
  const std::size_t m = problem.points();
  // With the band as wide as the matrix, the storage is the upper triangle row by row: 10 elements
  // for 4 unknowns, and 6 multipliers below.
  std::vector<double> normal(CPar7Solver::BandSize(u, u)), rhs(u);
  fit->pointsUsed = 0;
  for (std::size_t i = 0; i < m; ++i) {
    if (!fit->used[i]) continue;
    ++fit->pointsUsed;
    for (int j = 0; j < k; ++j) {
      const std::size_t o = i * k + j;
      CPar7Solver::NormalAdd(problem.row(o), u, problem.observations[o], normal.data(), rhs.data(),
                             1.0);
    }
  }
  fit->condition = scaledCondition(normal, u);
  // Written as a negation so that a NaN condition stops here too. The unknowns, cofactors and
  // residuals then stay empty, or keep the values of the previous pass.
  if (!(fit->condition <= kMaxFitCondition)) return;

  std::vector<double> pivots(u), multipliers(CPar7Solver::BandSize(u, u) - u);
  CPar7Solver::BandLdlFactor(normal.data(), u, u, pivots.data(), multipliers.data());
  fit->unknowns.assign(u, 0.0);
  CPar7Solver::BandLdlSubst(pivots.data(), multipliers.data(), rhs.data(), fit->unknowns.data(), u,
                            u);
  fit->cofactors.assign(static_cast<std::size_t>(u) * u, 0.0);
  std::vector<double> unit(u), column(u);
  // Solving N x = e_c for each unit vector gives column c of the inverse; the one factorisation
  // serves all of them.
  for (int c = 0; c < u; ++c) {
    std::fill(unit.begin(), unit.end(), 0.0);
    unit[c] = 1;
    CPar7Solver::BandLdlSubst(pivots.data(), multipliers.data(), unit.data(), column.data(), u, u);
    for (int r = 0; r < u; ++r) fit->cofactors[static_cast<std::size_t>(r) * u + c] = column[r];
  }

  double squares = 0;
  fit->residuals.resize(problem.observations.size());
  // Dropped points get residuals as well, but only points in the solution count towards sigma0.
  for (std::size_t o = 0; o < problem.observations.size(); ++o) {
    fit->residuals[o] = dot(problem.row(o), fit->unknowns.data(), u) - problem.observations[o];
    if (fit->used[o / k]) squares += fit->residuals[o] * fit->residuals[o];
  }
  fit->redundancy = fit->pointsUsed * k - u;
  // Without redundancy sigma0 is 0, for which normalisedResidual returns nothing, so snooping then
  // drops no point.
  fit->sigma0 = fit->redundancy > 0 ? std::sqrt(squares / fit->redundancy) : 0.0;
}

// Tests the redundancy as it would be after one more loss. With 2 observations per point and 4
// unknowns, 4 points may lose one (3 * 2 - 4 = 2), but 3 points may not (2 * 2 - 4 = 0).
bool canDrop(const LinearFitProblem& problem, const LinearFit& fit) {
  return (fit.pointsUsed - 1) * problem.perPoint - problem.unknowns >= kMinRedundancyLeft;
}

bool dropByTwoSigma(const LinearFitProblem& problem, LinearFit* fit) {
  const int k = problem.perPoint;
  const std::size_t m = problem.points();
  std::vector<std::optional<int>> marked;
  // Both axes are judged on the same solution before any point goes, so a drop for the first
  // cannot alter the verdict on the second.
  for (int axis = 0; axis < std::min(k, 2); ++axis) {
    std::vector<double> residuals(m);
    for (std::size_t i = 0; i < m; ++i) residuals[i] = fit->residuals[i * k + axis];
    marked.push_back(twoSigmaOutlier(residuals, fit->used));
  }
  bool dropped = false;
  for (const std::optional<int>& worst : marked) {
    // A point marked on both axes is dropped once, and canDrop is asked again because the first
    // drop may have used up the spare redundancy.
    if (!worst || !fit->used[*worst] || !canDrop(problem, *fit)) continue;
    fit->used[*worst] = 0;
    --fit->pointsUsed;
    dropped = true;
  }
  return dropped;
}

bool dropBySnooping(const LinearFitProblem& problem, LinearFit* fit, double criticalValue) {
  if (!canDrop(problem, *fit)) return false;
  double largest = 0;
  int worst = -1;
  for (std::size_t o = 0; o < problem.observations.size(); ++o) {
    const std::size_t point = o / problem.perPoint;
    if (!fit->used[point]) continue;
    const std::optional<double> w =
        normalisedResidual(fit->residuals[o], fit->sigma0, fit->residualCofactor(problem, o));
    if (w && *w > largest) {
      largest = *w;
      worst = static_cast<int>(point);
    }
  }
  if (worst < 0 || !(largest > criticalValue)) return false;
  // pointsUsed needs no update here: one point goes per pass, and the next solve counts afresh.
  fit->used[worst] = 0;
  return true;
}

}  // namespace

std::size_t LinearFitProblem::points() const {
  return perPoint > 0 ? observations.size() / perPoint : 0;
}

// The row must hold exactly unknowns values, since row() finds its start by multiplication. A
// point's observations must be added together and in full, because the fit takes observation o as
// belonging to point o / perPoint.
void LinearFitProblem::add(std::span<const double> row, double observation) {
  design.insert(design.end(), row.begin(), row.end());
  observations.push_back(observation);
}

const double* LinearFitProblem::row(std::size_t observation) const {
  return design.data() + observation * unknowns;
}

double LinearFit::cofactor(int i, int j) const {
  return cofactors[static_cast<std::size_t>(i) * unknowns.size() + j];
}

double LinearFit::residualCofactor(const LinearFitProblem& problem, std::size_t observation) const {
  const int u = problem.unknowns;
  const double* a = problem.row(observation);
  double quadratic = 0;
  for (int i = 0; i < u; ++i)
    quadratic += a[i] * dot(&cofactors[static_cast<std::size_t>(i) * u], a, u);
  return 1 - quadratic;
}

LinearFit fitLinear(const LinearFitProblem& problem, FitRule rule, double criticalValue) {
  LinearFit fit;
  fit.used.assign(problem.points(), 1);
  // Ends because each further pass has at least one point fewer and canDrop sets a floor.
  for (;;) {
    solve(problem, &fit);
    // This has to come before the rules, which would otherwise index residuals that solve never
    // filled.
    if (!(fit.condition <= kMaxFitCondition) || rule == FitRule::none) return fit;
    const bool dropped = rule == FitRule::twoSigma ? dropByTwoSigma(problem, &fit)
                                                   : dropBySnooping(problem, &fit, criticalValue);
    if (!dropped) return fit;
  }
}

FitPrecision fitPrecision(const LinearFit& fit, std::span<const double> jacobian,
                          double sigmaUnit) {
  const int u = static_cast<int>(fit.unknowns.size());
  const auto g = [&](int i, int j) { return jacobian[static_cast<std::size_t>(i) * u + j]; };
  // The propagated cofactors G Q G^T, summed element by element.
  std::vector<std::vector<double>> q(u, std::vector<double>(u, 0.0));
  for (int i = 0; i < u; ++i)
    for (int j = 0; j < u; ++j)
      for (int p = 0; p < u; ++p)
        for (int r = 0; r < u; ++r) q[i][j] += g(i, p) * fit.cofactor(p, r) * g(j, r);
  FitPrecision precision;
  precision.sigma0 = fit.sigma0 * sigmaUnit;
  precision.redundancy = fit.redundancy;
  precision.pointsUsed = fit.pointsUsed;
  precision.correlation.assign(u, std::vector<double>(u));
  for (int i = 0; i < u; ++i) {
    // Uses the fit's own sigma0, not the one multiplied by sigmaUnit: it belongs with Q in reduced
    // units, so any change of units for the parameters must already be in the Jacobian.
    precision.std.push_back(fit.sigma0 * std::sqrt(q[i][i]));
    for (int j = 0; j < u; ++j)
      precision.correlation[i][j] = correlationOf(q[i][j], q[j][i], q[i][i], q[j][j]);
  }
  return precision;
}

std::string fitRefusal(FitStatus status, int minimumPoints, double condition, bool afterRejection) {
  std::string reason;
  switch (status) {
    case FitStatus::tooFewPoints:
      reason = "at least " + std::to_string(minimumPoints) +
               " points with finite coordinates are needed";
      break;
    case FitStatus::illConditioned:
      reason =
          "the points do not determine the parameters (coincident, collinear or too close "
          "together): the condition number of the scaled normal matrix is " +
          formatGeneral(condition, 3) + ", above " + formatGeneral(kMaxFitCondition, 3);
      break;
    case FitStatus::notFinite:
      reason = "the solution holds a value that is not finite";
      break;
    case FitStatus::solved:
      break;
  }
  // A solved status leaves the reason empty, and the suffix is withheld so that it stays empty.
  return afterRejection && !reason.empty()
             ? reason + ", among the points that the gross-error rejection kept"
             : reason;
}

}  // namespace qageocvt
