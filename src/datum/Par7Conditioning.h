// How well control points determine the seven parameters: the condition number
// of the solver's normal matrix (CPar7Solver::AddPoint rows) after scaling it to
// a unit diagonal, from its eigenvalues (cyclic Jacobi rotations, Golub & Van
// Loan, Matrix Computations, 8.5). Collinear or coincident points make the
// matrix singular (an infinite condition); a network that is small against its
// distance from the Earth's centre makes it large.
#pragma once

#include <span>

#include <qageocvt/QaPar7Cvt.h>

namespace qageocvt {

// Infinite for a singular matrix or non-finite coordinates.
double par7NormalCondition(std::span<const tagDPT3D> lc);

}  // namespace qageocvt
