/*
 * Sums the normal equations over all point pairs, solves them for the seven linear unknowns and
 * prints observed minus fitted for each point.
 */
#include "datum/Par7ProjectReport.h"

#include "datum/Par7Model.h"
#include "datum/Par7Solver.h"
#include "platform/Diagnostics.h"
#include "platform/WinFormat.h"

namespace qageocvt {

void printProjectCvtByPar7(std::span<const tagDPT3D> fitted, std::span<const tagDPT3D> observed) {
  constexpr int n = CPar7Solver::kUnknowns;
  double normal[CPar7Solver::kPackedSize] = {};
  double rhs[n] = {};
  double u[n] = {};
  for (std::size_t i = 0; i < fitted.size(); ++i)
    CPar7Solver::AddPoint(fitted[i], observed[i], normal, rhs);
  // A half-bandwidth of n covers the whole matrix, so the packed triangle that AddPoint fills is
  // valid band storage.
  CPar7Solver::BandLdlSolve(normal, rhs, u, n, n);

  diag::write("\n======Project Cvt By Par7======\n");
  for (std::size_t i = 0; i < fitted.size(); ++i) {
    const tagDPT3D& s = observed[i];
    // Evaluating with u itself avoids dividing the rotations by k.
    const tagDPT3D fit = par7model::linearForm(u, fitted[i]);
    diag::write("dx=" + formatFixed(s.x - fit.x, 6) + "  \t");
    diag::write("dy=" + formatFixed(s.y - fit.y, 6) + "  \t");
    diag::write("dz=" + formatFixed(s.z - fit.z, 6) + "  \t");
    diag::write("\n");
  }
}

}  // namespace qageocvt
