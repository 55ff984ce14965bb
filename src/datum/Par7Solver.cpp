// The passes of the seven-parameter solution and the residual listing.
#include "datum/Par7Solver.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "datum/Par7Model.h"
#include "platform/Diagnostics.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

// A solved k = 1 + Scale below this leaves the pass without effect.
constexpr double kDegenerateScale = 1e-30;
// A point is dropped when its largest residual exceeds this many standard deviations.
constexpr double kRejectionFactor = 2.0;
// Passes continue only while more than this many points remain.
constexpr int kMinPointsForAnotherPass = 6;
constexpr int kMinPoints = 3;

struct Spread {
  double deviation = 0;
  int largest = -1;  // index of the first point with the largest absolute residual
};

Spread spreadOf(const std::vector<double>& residuals, const std::vector<int>& active) {
  double sum = 0;
  int m = 0;
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    if (!active[i]) continue;
    sum += residuals[i];
    ++m;
  }
  Spread spread;
  if (m == 0) return spread;
  const double mean = sum / m;
  double squares = 0;
  double largest = 0;
  for (std::size_t i = 0; i < residuals.size(); ++i) {
    if (!active[i]) continue;
    squares += (residuals[i] - mean) * (residuals[i] - mean);
    if (spread.largest < 0 || std::fabs(residuals[i]) > largest) {
      largest = std::fabs(residuals[i]);
      spread.largest = static_cast<int>(i);
    }
  }
  spread.deviation = std::sqrt(squares / m);
  return spread;
}

}  // namespace

void CPar7Solver::AddPoint(const tagDPT3D& lc, const tagDPT3D& wc, double* normal, double* rhs) {
  const par7model::ObservationRows rows = par7model::observationRows(lc);
  NormalAdd(rows.x, kUnknowns, wc.x, normal, rhs, 1.0);
  NormalAdd(rows.y, kUnknowns, wc.y, normal, rhs, 1.0);
  NormalAdd(rows.z, kUnknowns, wc.z, normal, rhs, 1.0);
}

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

void CPar7Solver::SolveOnce(const tagDPT3D* lc, const tagDPT3D* wc, int count) {
  double normal[kPackedSize] = {};
  double rhs[kUnknowns] = {};
  double u[kUnknowns] = {};
  for (int i = 0; i < count; ++i)
    if (m_active[i]) AddPoint(lc[i], wc[i], normal, rhs);
  BandLdlSolve(normal, rhs, u, kUnknowns, kUnknowns);
  ++m_passes;
  if (std::fabs(u[3]) < kDegenerateScale) return;

  m_par[0] = u[0];
  m_par[1] = u[1];
  m_par[2] = u[2];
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

void CPar7Solver::RejectGross() {
  const Spread x = spreadOf(m_resX, m_active);
  const Spread y = spreadOf(m_resY, m_active);
  auto drop = [&](const Spread& s, const std::vector<double>& residuals) {
    if (s.largest < 0 || !(std::fabs(residuals[s.largest]) > kRejectionFactor * s.deviation))
      return;
    m_droppedAfter[s.largest] = m_passes;
    m_active[s.largest] = 0;
  };
  drop(x, m_resX);
  drop(y, m_resY);
}

int CPar7Solver::activeCount() const {
  int active = 0;
  for (const int flag : m_active) active += flag;
  return active;
}

int CPar7Solver::SolvePar7(const tagDPT3D* lc, const tagDPT3D* wc, int count, double* result,
                           int detect) {
  if (lc == nullptr || wc == nullptr || result == nullptr || count < kMinPoints) return 0;
  const auto n = static_cast<std::size_t>(count);
  m_count = count;
  m_passes = 0;
  std::fill(std::begin(m_par), std::end(m_par), 0.0);
  m_active.assign(n, 1);
  m_droppedAfter.assign(n, 0);
  m_resX.assign(n, 0.0);
  m_resY.assign(n, 0.0);
  m_resZ.assign(n, 0.0);

  for (;;) {
    const int before = activeCount();
    SolveOnce(lc, wc, count);
    std::copy(std::begin(m_par), std::end(m_par), result);
    RejectGross();
    const int after = activeCount();
    if (!detect || after == before || after <= kMinPointsForAnotherPass) break;
  }
  return 1;
}

int CPar7Solver::SolveInto(CQaPar7Cvt* target, const tagDPT3D* lc, const tagDPT3D* wc, int count,
                           int detect) {
  double par[kUnknowns] = {};
  if (!SolvePar7(lc, wc, count, par, detect)) return 0;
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

bool CPar7Solver::excluded(int point) const {
  return point >= 0 && point < m_count && m_droppedAfter[point] != 0 &&
         m_droppedAfter[point] < m_passes;
}

}  // namespace qageocvt
