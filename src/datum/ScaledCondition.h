// How well normal equations determine their unknowns: the condition number of
// a symmetric matrix after scaling it to a unit diagonal, from its eigenvalues
// (cyclic Jacobi rotations, Golub & Van Loan, Matrix Computations, 8.5).
// Collinear or coincident points make a normal matrix singular (an infinite
// condition); a network small against its distance from the origin of its
// coordinates makes it large.
#pragma once

#include <span>

namespace qageocvt {

// packed: the upper triangle row by row, n (n + 1) / 2 values, as
// CPar7Solver::NormalAdd builds it. Infinite for a singular matrix, a diagonal
// entry that is not positive, or values that are not finite.
double scaledCondition(std::span<const double> packed, int n);

}  // namespace qageocvt
