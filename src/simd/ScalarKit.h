// The number kit of one lane: what the generic formulas (the *-inl.h headers
// of geocvt/, datum/ and height/, and Arctangent-inl.h) are given in the
// scalar engines. A formula written over a kit K uses K::Real for its numbers
// and K::Mask for its decisions, and asks K for constants, square roots,
// selections and the elementary functions; the batch kernels give it the
// vector kit of each Highway target (VectorKit-inl.h). A selection here is a
// plain conditional and the elementary functions are the C library's, so the
// scalar engines compute what they computed when they were written for double
// alone.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace qageocvt {

struct ScalarKit {
  using Real = double;
  using Mask = bool;

  static double k(double value) { return value; }
  static bool none() { return false; }
  static bool all() { return true; }
  static bool anyOf(bool m) { return m; }
  static bool allOf(bool m) { return m; }
  static bool both(bool a, bool b) { return a && b; }
  static bool either(bool a, bool b) { return a || b; }
  static bool negated(bool m) { return !m; }
  static bool andNot(bool a, bool b) { return !a && b; }  // b without a
  static double select(bool m, double yes, double no) { return m ? yes : no; }

  static double neg(double x) { return -x; }
  static double abs(double x) { return std::fabs(x); }
  static double min(double a, double b) { return std::fmin(a, b); }
  static double max(double a, double b) { return std::fmax(a, b); }
  static double round(double x) { return std::nearbyint(x); }  // to even, as the vectors
  static double copySign(double magnitude, double sign) { return std::copysign(magnitude, sign); }
  static double xorSign(double x, double sign) { return std::signbit(sign) ? -x : x; }
  // x with the last 7 bits of its significand cleared.
  static double clearLowBits7(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~std::uint64_t{0x7f});
  }
  static void lookup(const double* first, const double* second, double index, double& a,
                     double& b) {
    const auto i = static_cast<std::int64_t>(index);
    a = first[i];
    b = second[i];
  }

  // One rounding: the same bits on every CPU (in software where it has no FMA).
  static double fma(double a, double b, double c) { return std::fma(a, b, c); }
  static double negMulAdd(double a, double b, double c) { return std::fma(-a, b, c); }
  static double mulSub(double a, double b, double c) { return std::fma(a, b, -c); }

  static double sqrt(double x) { return std::sqrt(x); }
  static void sinCos(double x, double& s, double& c) {
    s = std::sin(x);
    c = std::cos(x);
  }
  static double log(double x) { return std::log(x); }
  static double exp(double x) { return std::exp(x); }
  static double pow(double x, double y) { return std::pow(x, y); }
  static double atan(double x) { return std::atan(x); }
  static double atan2(double y, double x) { return std::atan2(y, x); }
  // The arctangent (simd/Arctangent-inl.h) of an argument it does not reduce.
  static double libraryArctangents(double angle, bool reducible, bool ofRatio, double y, double x) {
    if (reducible) return angle;
    return ofRatio ? std::atan(y / x) : std::atan2(y, x);
  }
};

}  // namespace qageocvt
