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
// The steps and the height are written once over a number kit
// (GeodeticLatitude-inl.h): the scalar classes and the batch kernels run them.
//
// Products that feed a sum are fused (std::fma): one rounding and, on CPUs
// with FMA, one latency fewer on a path of dependent square roots and
// divisions. Where the CPU has no FMA the C library computes it, more slowly
// but to the same bits, so every CPU gives the same results (the kernels' vector
// fma is a product and a sum there, within their tolerance).
#pragma once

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

}  // namespace qageocvt::geodetic_latitude
