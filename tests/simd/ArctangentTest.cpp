// The library's arctangent (Arctangent-inl.h) on every Highway target this
// CPU runs: within 0.51 ulp of a long-double reference over all quadrants,
// magnitudes and the table's seams, the C library's answer bit for bit where a
// lane holds a zero, an infinity, a non-number or a value out of its range, and
// atan(y / x) as the quotient defines it; its one-lane instance to the bits of
// the vectors. Then the geodetic inverse that uses it: the same results to the
// bit on every target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "simd/ArctangentTest.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

#include "simd/Arctangent-inl.h"
#include "simd/VectorKit-inl.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::arctangent_test::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// angles[i] = atan2(y[i], x[i]), or atan(y[i] / x[i]) where ofRatio[i]; n is a
// multiple of every target's lane count. False on targets without fused
// multiply-add, which use the C library instead.
bool Arctangents(const double* y, const double* x, const std::uint8_t* ofRatio, double* angles,
                 std::size_t n) {
#if HWY_NATIVE_FMA
  const hn::ScalableTag<double> d;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    HWY_ALIGN double ratio[hn::MaxLanes(d)];
    for (std::size_t lane = 0; lane < hn::Lanes(d); ++lane) ratio[lane] = ofRatio[i + lane];
    const auto ofRatioLanes = hn::Load(d, ratio) != hn::Zero(d);
    using Kit = simd::HWY_NAMESPACE::VectorKitOf<hn::ScalableTag<double>>;
    const auto lanes = qageocvt::HWY_NAMESPACE::arctangent::arctangents<Kit>(
        hn::LoadU(d, y + i), hn::LoadU(d, x + i), ofRatioLanes);
    hn::StoreU(lanes, d, angles + i);
  }
  return true;
#else
  (void)y, (void)x, (void)ofRatio, (void)angles, (void)n;
  return false;
#endif
}

}  // namespace qageocvt::arctangent_test::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <gtest/gtest.h>
#include <qageocvt/QaGeoCvt.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "geocvt/GeocentricEllipsoid.h"
#include "simd/ScalarKit.h"
#include "support/HighwayTargets.h"

namespace qageocvt::arctangent_test {

HWY_EXPORT(Arctangents);

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kWidest = 16;  // lanes: a multiple of every target's count

struct Cases {
  std::vector<double> y, x;
  std::vector<std::uint8_t> ofRatio;

  void add(double yValue, double xValue, bool ratio) {
    y.push_back(yValue);
    x.push_back(xValue);
    ofRatio.push_back(ratio);
  }
  // Pads with (1, 1) to a whole number of the widest vectors.
  std::size_t padded() {
    while (y.size() % kWidest != 0) add(1, 1, false);
    return y.size();
  }
};

// The angles of `cases` on the selected target; empty without fused multiply-add.
std::vector<double> run(Cases& cases) {
  const std::size_t n = cases.padded();
  std::vector<double> angles(n);
  if (!HWY_DYNAMIC_DISPATCH(Arctangents)(cases.y.data(), cases.x.data(), cases.ofRatio.data(),
                                         angles.data(), n))
    return {};
  return angles;
}

long double exactAngle(double y, double x, bool ofRatio) {
  return ofRatio ? std::atan(static_cast<long double>(y) / x)
                 : std::atan2(static_cast<long double>(y), static_cast<long double>(x));
}

double ulpsFrom(double angle, long double exact) {
  const double rounded = std::fabs(static_cast<double>(exact));
  const double ulp = std::nextafter(rounded, kInf) - rounded;
  return static_cast<double>(std::fabs(angle - exact) / ulp);
}

// Runs `check` on every target with fused multiply-add; fails if the CPU has
// such a target and none ran.
template <typename Check>
void onEveryFmaTarget(Cases& cases, Check check) {
  int ran = 0;
  for (std::int64_t target : test::availableTargets()) {
    hwy::SetSupportedTargetsForTest(target);
    const std::vector<double> angles = run(cases);
    if (angles.empty()) continue;
    ++ran;
    check(hwy::TargetName(target), angles);
  }
  hwy::SetSupportedTargetsForTest(0);
  if (ran == 0) GTEST_SKIP() << "no target with fused multiply-add on this CPU";
}

// Random angles over twelve orders of magnitude, ratios on and next to the
// table's points, and the reduction's bounds.
Cases reducibleCases() {
  Cases cases;
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 40000; ++i)
    cases.add(unit(random) * std::pow(10.0, 12 * unit(random)),
              unit(random) * std::pow(10.0, 12 * unit(random)), i % 3 == 0);
  // Ratios on and next to the table's points k/64, and the bounds 2^±450.
  for (int k = 0; k <= 64; ++k)
    for (double offset : {0.0, 1e-17, -1e-17, 3e-12, -3e-12, 0.5 / 64, -0.5 / 64}) {
      const double ratio = k / 64.0 + offset;
      if (ratio <= 0 || ratio > 1) continue;
      for (double sx : {1.0, -1.0})
        for (double sy : {1.0, -1.0}) {
          cases.add(sy * ratio * 6378137.0, sx * 6378137.0, false);
          cases.add(sy * 6378137.0, sx * ratio * 6378137.0, k % 2 == 0);
        }
    }
  cases.add(0x1p450, 0x1p-450, false);
  cases.add(-0x1p-450, 0x1p450, true);
  return cases;
}

TEST(Arctangent, WithinHalfAnUlpOfTheExactAngleOnEveryTarget) {
  Cases cases = reducibleCases();
  const std::size_t count = cases.y.size();
  onEveryFmaTarget(cases, [&](const std::string& target, const std::vector<double>& angles) {
    double worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const double ulps = ulpsFrom(angles[i], exactAngle(cases.y[i], cases.x[i], cases.ofRatio[i]));
      if (!(ulps <= worst)) worst = ulps, worstAt = i;
    }
    EXPECT_LE(worst, 0.51) << target << " at y = " << cases.y[worstAt]
                           << ", x = " << cases.x[worstAt];
  });
}

// The scalar conversions run the one-lane instance where the vectors have no
// fused multiply-add: it must give the vectors' bits, special lanes included.
TEST(Arctangent, OneLaneInstanceGivesTheVectorsBits) {
  Cases cases = reducibleCases();
  for (double special : {0.0, -0.0, kInf, -kInf, kNaN, 1e-300, 1e300})
    for (double other : {1.0, -2.5, 0.0}) {
      cases.add(special, other, false);
      cases.add(other, special, true);
    }
  const std::size_t count = cases.y.size();
  std::vector<double> oneLane(count);
  for (std::size_t i = 0; i < count; ++i)
    oneLane[i] = qageocvt::HWY_NAMESPACE::arctangent::arctangents<ScalarKit>(cases.y[i], cases.x[i],
                                                                             cases.ofRatio[i] != 0);
  onEveryFmaTarget(cases, [&](const std::string& target, const std::vector<double>& angles) {
    for (std::size_t i = 0; i < count; ++i)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(angles[i]), std::bit_cast<std::uint64_t>(oneLane[i]))
          << target << " at y = " << cases.y[i] << ", x = " << cases.x[i]
          << (cases.ofRatio[i] ? " (ratio)" : "") << ": " << angles[i] << " against " << oneLane[i];
  });
}

TEST(Arctangent, SpecialLanesAreTheCLibrarysInAnyLane) {
  const double specials[] = {0.0,      -0.0,      kInf,      -kInf, kNaN,
                             4.9e-324, -4.9e-324, 1e-300,    1e300, -1e300,
                             0x1p-451, 0x1p451,   6378137.0, -1.5,  1.0};
  Cases cases;
  std::vector<std::size_t> at;  // the special lanes
  for (double y : specials)
    for (double x : specials)
      for (bool ratio : {false, true}) {
        // Among ordinary lanes, at a different place in each vector.
        for (std::size_t lane = 0; lane < at.size() % kWidest; ++lane) cases.add(0.3, -2.0, ratio);
        at.push_back(cases.y.size());
        cases.add(y, x, ratio);
        cases.padded();
      }
  onEveryFmaTarget(cases, [&](const std::string& target, const std::vector<double>& angles) {
    for (std::size_t i : at) {
      const double y = cases.y[i], x = cases.x[i];
      const bool special = !(std::fabs(y) >= 0x1p-450 && std::fabs(y) <= 0x1p450 &&
                             std::fabs(x) >= 0x1p-450 && std::fabs(x) <= 0x1p450);
      const double library = cases.ofRatio[i] ? std::atan(y / x) : std::atan2(y, x);
      const std::string where = target + (cases.ofRatio[i] ? " atan(y / x)" : " atan2") +
                                " y = " + std::to_string(y) + ", x = " + std::to_string(x);
      if (std::isnan(library)) {
        EXPECT_TRUE(std::isnan(angles[i])) << where;
      } else if (special) {
        EXPECT_EQ(angles[i], library) << where;
        EXPECT_EQ(std::signbit(angles[i]), std::signbit(library)) << where;
      } else {
        EXPECT_LE(ulpsFrom(angles[i], exactAngle(y, x, cases.ofRatio[i])), 0.51) << where;
      }
    }
    // The ordinary lanes beside them are untouched by the library's.
    for (std::size_t i = 0; i < cases.y.size(); ++i)
      if (cases.y[i] == 0.3)
        EXPECT_LE(ulpsFrom(angles[i], exactAngle(0.3, -2.0, cases.ofRatio[i])), 0.51);
  });
}

// geodeticFromGeocentric runs per target: its algebra rounds alike on all of
// them (no contraction into fused multiply-adds) and its arctangent is the same
// on all of them, so every result agrees to the bit.
TEST(Arctangent, GeodeticInverseAgreesOnEveryTarget) {
  GeocentricEllipsoid ellipsoid;
  struct Point {
    double X, Y, Z;
  };
  std::vector<Point> points;
  for (double L = -179.5; L < 180; L += 23.3)
    for (double B = -89.9; B < 90; B += 7.7)
      for (double H : {-500.0, 0.0, 1234.5, 36e6}) {
        Point p{};
        ellipsoid.LBH2CXYZ(L * M_PI / 180, B * M_PI / 180, H, &p.X, &p.Y, &p.Z);
        points.push_back(p);
      }
  struct Result {
    double L, B, H, tpcL, tpcB, tpcH;
  };
  const auto convert = [&] {
    std::vector<Result> results;
    for (const Point& p : points) {
      Result r{};
      ellipsoid.CXYZ2LBH(p.X, p.Y, p.Z, &r.L, &r.B, &r.H);
      CQaGeoCvt::Cvt_TPC2LBH_WGS84(p.X * 1e-3, p.Y * 1e-3, p.Z * 1e-3, 0, 0, 2.0, 0.5, 20, &r.tpcL,
                                   &r.tpcB, &r.tpcH);
      results.push_back(r);
    }
    return results;
  };
  const std::vector<std::int64_t> targets = test::availableTargets();
  hwy::SetSupportedTargetsForTest(targets.back());  // the portable fallback
  const std::vector<Result> baseline = convert();
  const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (std::int64_t target : targets) {
    hwy::SetSupportedTargetsForTest(target);
    const std::vector<Result> results = convert();
    for (std::size_t i = 0; i < results.size(); ++i) {
      const Result &got = results[i], &want = baseline[i];
      SCOPED_TRACE(std::string(hwy::TargetName(target)) + " point " + std::to_string(i));
      EXPECT_EQ(bits(got.H), bits(want.H));
      EXPECT_EQ(bits(got.tpcH), bits(want.tpcH));
      EXPECT_EQ(bits(got.L), bits(want.L)) << got.L << " against " << want.L;
      EXPECT_EQ(bits(got.B), bits(want.B)) << got.B << " against " << want.B;
      EXPECT_EQ(bits(got.tpcL), bits(want.tpcL)) << got.tpcL << " against " << want.tpcL;
      EXPECT_EQ(bits(got.tpcB), bits(want.tpcB)) << got.tpcB << " against " << want.tpcB;
    }
  }
  hwy::SetSupportedTargetsForTest(0);
}

}  // namespace
}  // namespace qageocvt::arctangent_test

#endif  // HWY_ONCE
