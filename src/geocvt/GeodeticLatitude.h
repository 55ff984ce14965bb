// The geodetic latitude and height of a point given by its distance p > 0 from
// the polar axis and its height Z above the equatorial plane (metres), on an
// ellipsoid of semi-axes a and b (e² = 1 - b²/a²).
//
// The latitude is the root of f(T) = T p - Z - e² a T / sqrt(1 + (1 - e²) T²),
// T = tan B: the fixed point of tan B = (Z + e² N sin B) / p. Bowring's formula
// (Bowring 1976, Survey Review 23(181), eqs. 8-9)
//   tan B = (Z + e'² b sin³U) / (p - e² a cos³U),  tan U = (b / a) tan B,
// taken from tan U = a Z / (b p) and then once more from its own result, is
// Newton's method on f (substitute T into T - f / f'), so it converges
// quadratically: it is repeated until a step moves the latitude by less than
// kSettled, after which the next step would be below 1e-16 rad. On and near the
// earth's surface that takes two steps; the result is the fixed point to the
// last bit or two. The latitude is kept as the direction (z, q) of the normal,
// tan B = z / q, so that each step costs one square root and one division.
// Both the scalar classes and the batch kernels follow these steps.
//
// Products that feed a sum are fused (std::fma): one rounding and, on CPUs
// with FMA, one latency fewer on a path of dependent square roots and
// divisions. Where the CPU has no FMA the C library computes it, more slowly
// but to the same bits, so every CPU gives the same results.
#pragma once

#include <cmath>

namespace qageocvt::geodetic_latitude {

// Once a step moves the latitude by less than this, the next would move it by
// less than 1e-16 rad (Newton squares the error; f'' / f' is of the order of e²).
inline constexpr double kSettled = 1e-9;
// A bound on the steps, for points deep inside the ellipsoid (where f has more
// than one root) and for non-finite input.
inline constexpr int kMaxSteps = 6;

struct Shape {
  constexpr Shape(double a, double b, double e2)
      : a(a), b(b), e2(e2), ep2b(e2 / (1 - e2) * b), e2a(e2 * a) {}
  double a, b, e2;
  double ep2b, e2a;  // e'² b and e² a, the constants of each step
};

// The normal's direction: tan B = z / q.
struct Normal {
  double z, q;
};

// p2 = p² (X² + Y²) is passed as well: the first step's norm comes from it
// without waiting for the square root p.
inline Normal normal(const Shape& s, double p, double p2, double Z) {
  Normal n{Z, p};
  double su = Z * s.a, cu = p * s.b;  // tan U = su / cu
  double norm2 = std::fma(su, su, p2 * (s.b * s.b));
  for (int step = 0; step < kMaxSteps; ++step) {
    // sin³U = su³ / norm2^(3/2): the cubes of su and cu are formed while the
    // square root is taken.
    const double inverseCube = 1 / (norm2 * std::sqrt(norm2));
    const Normal next{std::fma(s.ep2b * (su * su * su), inverseCube, Z),
                      std::fma(-s.e2a * (cu * cu * cu), inverseCube, p)};
    // After a Newton step (not Bowring's first estimate): |tan(B' - B)| =
    // |z' q - z q'| / (q q' + z z') against kSettled; a non-number ends the loop.
    const bool settled = step > 0 && !(std::fabs(next.z * n.q - n.z * next.q) >=
                                       kSettled * (next.q * n.q + next.z * n.z));
    n = next;
    if (settled) break;
    su = s.b * n.z;
    cu = s.a * n.q;
    norm2 = std::fma(su, su, cu * cu);
  }
  return n;
}

// The ellipsoidal height as the classical passes give it at their fixed point,
// H = sqrt(p² + (Z + e² N sin B)²) - N, with N from the normal: it undoes the
// forward conversion's (N + H) cos B and (N (1 - e²) + H) sin B with the
// fewest roundings. sin² B is taken as z² / (z² + q²), so that N needs no
// sin B. The small term e² N sin B (at most 43 km, so its own rounding is
// below 1e-11 m) is taken as e² a z / sqrt(q² + (1 - e²) z²), a path one
// division shorter that does not wait for N.
inline double height(const Shape& s, double p2, double Z, Normal n) {
  const double zz = n.z * n.z, qq = n.q * n.q;
  const double N = s.a / std::sqrt(std::fma(-s.e2, zz / std::fma(n.z, n.z, qq), 1));
  const double lifted = Z + s.e2a * n.z / std::sqrt(std::fma((1 - s.e2) * n.z, n.z, qq));
  return std::sqrt(std::fma(lifted, lifted, p2)) - N;
}

}  // namespace qageocvt::geodetic_latitude
