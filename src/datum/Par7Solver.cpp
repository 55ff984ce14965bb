// The passes of the seven-parameter solution and the residual listing.
#include "datum/Par7Solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>

#include "datum/GrossErrorRules.h"
#include "datum/Par7Cofactors.h"
#include "datum/Par7Model.h"
#include "platform/Diagnostics.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

// A solved k = 1 + Scale below this leaves the pass without effect.
constexpr double kDegenerateScale = 1e-30;
// Passes continue only while more than this many points remain.
constexpr int kMinPointsForAnotherPass = 6;
// Each point gives three equations, so three points give 9 for the 7 unknowns, while two would
// give only 6.
constexpr int kMinPoints = 3;
// Snooping drops a point only while more than this many are used.
constexpr int kMinPointsForSnooping = 4;

}  // namespace

// Adds to normal and rhs without clearing them, so the caller must zero both before the first
// point.
void CPar7Solver::AddPoint(const tagDPT3D& lc, const tagDPT3D& wc, double* normal, double* rhs) {
  const par7model::ObservationRows rows = par7model::observationRows(lc);
  NormalAdd(rows.x, kUnknowns, wc.x, normal, rhs, 1.0);
  NormalAdd(rows.y, kUnknowns, wc.y, normal, rhs, 1.0);
  NormalAdd(rows.z, kUnknowns, wc.z, normal, rhs, 1.0);
}

// Takes the rotations and Scale themselves, not the linear unknowns, in which the rotations are
// still multiplied by k.
void CPar7Solver::ApplyPar7(double x, double y, double z, const double* par, double* X, double* Y,
                            double* Z) {
  double m[9];
  par7model::rotation(par[3], par[4], par[5], 1 + par[6], m);
  const double v[3] = {x, y, z};
  double t[3];
  CQaPar7Cvt::MatrixMult(m, v, t, 3, 3, 1);
  *X = t[0] + par[0];
  *Y = t[1] + par[1];
  *Z = t[2] + par[2];
}

// One pass: the fit uses the active points only, but residuals are computed for all points, so a
// dropped point still shows its misfit in the listing.
void CPar7Solver::SolveOnce(const tagDPT3D* lc, const tagDPT3D* wc, int count) {
  double normal[kPackedSize] = {};
  double rhs[kUnknowns] = {};
  double u[kUnknowns] = {};
  for (int i = 0; i < count; ++i)
    if (m_active[i]) AddPoint(lc[i], wc[i], normal, rhs);
  BandLdlSolve(normal, rhs, u, kUnknowns, kUnknowns);
  ++m_passes;
  // The divisions by u[3] below need a scale factor away from zero. On this return the pass is
  // already counted, while m_par and the residuals keep the state of the pass before, or the zeros
  // from Start.
  if (std::fabs(u[3]) < kDegenerateScale) return;

  m_par[0] = u[0];
  m_par[1] = u[1];
  m_par[2] = u[2];
  // u[4] to u[6] hold k times a rotation. For example u[3] = 1.00001 and u[4] = 2.00002e-6 give Rx
  // = 2e-6 and Scale = 1e-5.
  m_par[3] = u[4] / u[3];
  m_par[4] = u[5] / u[3];
  m_par[5] = u[6] / u[3];
  m_par[6] = u[3] - 1;
  for (int i = 0; i < count; ++i) {
    double X = 0, Y = 0, Z = 0;
    ApplyPar7(lc[i].x, lc[i].y, lc[i].z, m_par, &X, &Y, &Z);
    m_resX[i] = wc[i].x - X;
    m_resY[i] = wc[i].y - Y;
    m_resZ[i] = wc[i].z - Z;
  }
}

// Both candidates are chosen before either is dropped, so the X and Y tests judge the same set of
// points. If both name one point, the active count falls by one only.
void CPar7Solver::RejectGross() {
  const std::optional<int> x = twoSigmaOutlier(m_resX, m_active);
  const std::optional<int> y = twoSigmaOutlier(m_resY, m_active);
  for (const std::optional<int>& worst : {x, y}) {
    if (!worst) continue;
    m_droppedAfter[*worst] = m_passes;
    m_active[*worst] = 0;
  }
}

int CPar7Solver::activeCount() const {
  int active = 0;
  for (const int flag : m_active) active += flag;
  return active;
}

int CPar7Solver::SolvePar7(const tagDPT3D* lc, const tagDPT3D* wc, int count, double* result,
                           int detect) {
  if (lc == nullptr || wc == nullptr || result == nullptr || count < kMinPoints) return 0;
  Start(count);
  for (;;) {
    const int before = activeCount();
    SolveOnce(lc, wc, count);
    std::copy(std::begin(m_par), std::end(m_par), result);
    // This runs even with detect off. Points may then be marked as dropped after pass 1, but no
    // second pass follows, so excluded() still reports them as used.
    RejectGross();
    const int after = activeCount();
    // The result is that of the pass just made, which still included the points dropped after it.
    // With 8 active points of which 2 are dropped, 6 remain and the loop ends with the solution
    // from all 8.
    if (!detect || after == before || after <= kMinPointsForAnotherPass) break;
  }
  return 1;
}

// Resets all state, so one solver can serve several solutions. Passes count from 1 once SolveOnce
// has run, which leaves 0 in m_droppedAfter free to mean never dropped.
void CPar7Solver::Start(int count) {
  const auto n = static_cast<std::size_t>(count);
  m_count = count;
  m_passes = 0;
  std::fill(std::begin(m_par), std::end(m_par), 0.0);
  m_active.assign(n, 1);
  m_droppedAfter.assign(n, 0);
  m_resX.assign(n, 0.0);
  m_resY.assign(n, 0.0);
  m_resZ.assign(n, 0.0);
}

int CPar7Solver::SolveBySnooping(const tagDPT3D* lc, const tagDPT3D* wc, int count, double* result,
                                 double criticalValue) {
  if (lc == nullptr || wc == nullptr || result == nullptr || count < kMinPoints) return 0;
  Start(count);
  // Ends because each repeat has lost one point and rejection stops at four. No point is dropped
  // after the final pass, so here the active points are exactly those behind the result.
  do {
    SolveOnce(lc, wc, count);
    std::copy(std::begin(m_par), std::end(m_par), result);
  } while (RejectLargestNormalised(lc, criticalValue));
  return 1;
}

// Taken from excluded() rather than m_active, since points dropped after the last pass did shape
// its solution and belong in its precision.
std::vector<int> CPar7Solver::UsedFlags() const {
  std::vector<int> used(static_cast<std::size_t>(m_count));
  for (int i = 0; i < m_count; ++i) used[i] = excluded(i) ? 0 : 1;
  return used;
}

double CPar7Solver::Sigma0(const std::vector<int>& used) const {
  double squares = 0;
  int m = 0;
  for (int i = 0; i < m_count; ++i) {
    if (!used[i]) continue;
    squares += m_resX[i] * m_resX[i] + m_resY[i] * m_resY[i] + m_resZ[i] * m_resZ[i];
    ++m;
  }
  // Five points give 3 * 5 - 7 = 8. Without redundancy there is nothing to estimate from, and 0 is
  // returned.
  const int redundancy = 3 * m - kUnknowns;
  return redundancy > 0 ? std::sqrt(squares / redundancy) : 0.0;
}

bool CPar7Solver::RejectLargestNormalised(const tagDPT3D* lc, double criticalValue) {
  if (activeCount() <= kMinPointsForSnooping) return false;
  const double sigma0 = Sigma0(m_active);
  // The negated comparison also stops on NaN, which a plain sigma0 <= 0 would let through.
  if (!(sigma0 > 0)) return false;
  const Par7Cofactors cofactors({lc, static_cast<std::size_t>(m_count)}, m_active);
  double largest = 0;
  int worst = -1;
  for (int i = 0; i < m_count; ++i) {
    if (!m_active[i]) continue;
    const std::array<double, 3> q = cofactors.residuals(lc[i]);
    const double v[3] = {m_resX[i], m_resY[i], m_resZ[i]};
    for (int axis = 0; axis < 3; ++axis) {
      const std::optional<double> w = normalisedResidual(v[axis], sigma0, q[axis]);
      // An axis without a normalised residual is skipped. The strict comparison keeps the earlier
      // point on a tie.
      if (w && *w > largest) {
        largest = *w;
        worst = i;
      }
    }
  }
  // A residual equal to the critical value does not drop its point.
  if (worst < 0 || !(largest > criticalValue)) return false;
  m_droppedAfter[worst] = m_passes;
  m_active[worst] = 0;
  return true;
}

QaPar7Precision CPar7Solver::Precision(const tagDPT3D* lc) const {
  const std::vector<int> used = UsedFlags();
  const Par7Cofactors cofactors({lc, static_cast<std::size_t>(m_count)}, used);
  return PrecisionOf(cofactors.parameters(m_par), used);
}

QaPar7Precision CPar7Solver::PrecisionAboutCentre(const tagDPT3D* lc, tagDPT3D* centre) const {
  const std::vector<int> used = UsedFlags();
  const Par7Cofactors cofactors({lc, static_cast<std::size_t>(m_count)}, used);
  *centre = cofactors.centre();
  return PrecisionOf(cofactors.parametersAboutCentre(m_par), used);
}

// q must come from the same used flags, as sigma0 scales its diagonal into standard deviations:
// sigma0 = 0.02 and q[i][i] = 0.25 give 0.01.
QaPar7Precision CPar7Solver::PrecisionOf(const Par7Cofactors::Matrix& q,
                                         const std::vector<int>& used) const {
  QaPar7Precision precision{};
  for (const int u : used) precision.pointsUsed += u;
  precision.redundancy = 3 * precision.pointsUsed - kUnknowns;
  precision.sigma0 = Sigma0(used);
  for (int i = 0; i < kUnknowns; ++i) precision.std[i] = precision.sigma0 * std::sqrt(q[i][i]);
  for (int i = 0; i < kUnknowns; ++i)
    for (int j = 0; j <= i; ++j)
      precision.correlation[i][j] = precision.correlation[j][i] =
          correlationOf(q[i][j], q[j][i], q[i][i], q[j][j]);
  return precision;
}

int CPar7Solver::SolveInto(CQaPar7Cvt* target, const tagDPT3D* lc, const tagDPT3D* wc, int count,
                           int detect) {
  // Any non-zero detect selects the two-sigma rule here; the 0.0 is not read, because only
  // snooping uses it.
  return SolveInto(target, lc, wc, count, detect ? QaPar7DetectTwoSigma : QaPar7DetectNone, 0.0);
}

int CPar7Solver::SolveInto(CQaPar7Cvt* target, const tagDPT3D* lc, const tagDPT3D* wc, int count,
                           QaPar7Detect detect, double criticalValue) {
  // The solution goes to a local array first, so target is not touched when the solve refuses.
  double par[kUnknowns] = {};
  const int solved = detect == QaPar7DetectSnooping
                         ? SolveBySnooping(lc, wc, count, par, criticalValue)
                         : SolvePar7(lc, wc, count, par, detect == QaPar7DetectTwoSigma);
  if (!solved) return 0;
  PrintRes();
  target->Set_Cvt_Par(par[0], par[1], par[2], par[3], par[4], par[5], par[6]);
  return 1;
}

void CPar7Solver::PrintRes() const {
  diag::write("\n====Cal Par7 Res====\n");
  for (int i = 0; i < m_count; ++i)
    diag::write("rx= " + formatFixed(m_resX[i], 6) + " \t ry= " + formatFixed(m_resY[i], 6) +
                " \t rz= " + formatFixed(m_resZ[i], 6) + "\n");
}

// A point dropped after pass 2 is excluded only if a pass 3 ran (2 < 3); if pass 2 was the last,
// it took part in it. An index out of range gives false.
bool CPar7Solver::excluded(int point) const {
  return point >= 0 && point < m_count && m_droppedAfter[point] != 0 &&
         m_droppedAfter[point] < m_passes;
}

}  // namespace qageocvt
