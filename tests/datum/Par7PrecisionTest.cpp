// The precision figures of the seven-parameter solution, data snooping and the
// exact reverse, checked against simulations whose truth is known.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Solver.h"
#include "geocvt/GeoConstants.h"
#include "support/CapturedDiagnostics.h"

using qageocvt::CPar7Solver;
using qageocvt::kDegToRad;
using qageocvt::test::CapturedDiagnostics;

namespace {

constexpr int kParameters = 7;
const char* const kNames[kParameters] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale"};

// LC -> WC parameters of Beijing54 -> WGS84 magnitude.
constexpr double kTruth[kParameters] = {-15.8, 140.3, 72.6, 2.1e-5, -1.4e-5, 3.3e-5, 4.2e-6};

CQaPar7Cvt truth() {
  CQaPar7Cvt p;
  p.Set_Cvt_Par(kTruth[0], kTruth[1], kTruth[2], kTruth[3], kTruth[4], kTruth[5], kTruth[6]);
  return p;
}

std::array<double, kParameters> parametersOf(const CQaPar7Cvt& p) {
  std::array<double, kParameters> v{};
  p.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  return v;
}

// Points at random over a square of the given size (degrees) around 116.4 E,
// 39.9 N, heights 0 to 500 m, as WGS84 geocentric coordinates.
std::vector<tagDPT3D> network(int count, double sizeDegrees, std::mt19937_64& random) {
  std::uniform_real_distribution<double> offset(-sizeDegrees / 2, sizeDegrees / 2);
  std::uniform_real_distribution<double> height(0, 500);
  const CQaGeoCvt wgs84;
  std::vector<tagDPT3D> points(static_cast<std::size_t>(count));
  for (tagDPT3D& p : points)
    wgs84.Cvt_LBH2CXYZ((116.4 + offset(random)) * kDegToRad, (39.9 + offset(random)) * kDegToRad,
                       height(random), &p.x, &p.y, &p.z);
  return points;
}

std::vector<tagDPT3D> transformed(const std::vector<tagDPT3D>& lc, const CQaPar7Cvt& p) {
  std::vector<tagDPT3D> wc(lc.size());
  for (std::size_t i = 0; i < lc.size(); ++i)
    p.Cvt_LCXYZ2WCXYZ(lc[i].x, lc[i].y, lc[i].z, &wc[i].x, &wc[i].y, &wc[i].z);
  return wc;
}

void addNoise(std::vector<tagDPT3D>* points, double sigma, std::mt19937_64& random) {
  std::normal_distribution<double> noise(0, sigma);
  for (tagDPT3D& p : *points) {
    p.x += noise(random);
    p.y += noise(random);
    p.z += noise(random);
  }
}

// Monte Carlo: 12 fixed points over half a degree, 600 realisations of 1 cm
// Gaussian noise on the WC coordinates. The predicted standard deviations are the
// cofactors scaled by the true noise (the cofactors depend on the geometry only).
TEST(Par7Precision, MonteCarloAgreesWithThePredictedFigures) {
  constexpr int kRealisations = 600;
  constexpr double kSigma = 0.01;
  std::mt19937_64 random(20261216);
  const std::vector<tagDPT3D> lc = network(12, 0.5, random);
  const std::vector<tagDPT3D> exact = transformed(lc, truth());

  CapturedDiagnostics quiet;
  std::vector<std::array<double, kParameters>> solved;
  double sigma0Sum = 0;
  QaPar7Precision first{};
  for (int r = 0; r < kRealisations; ++r) {
    std::vector<tagDPT3D> wc = exact;
    addNoise(&wc, kSigma, random);
    CQaPar7Cvt p;
    QaPar7Precision precision{};
    ASSERT_EQ(p.Set_Cvt_Par_ByGCPEx(lc.data(), wc.data(), 12, QaPar7DetectNone, 3.29, &precision),
              1);
    ASSERT_EQ(precision.pointsUsed, 12);
    ASSERT_EQ(precision.redundancy, 29);  // hand: 3 * 12 - 7
    if (r == 0) first = precision;
    sigma0Sum += precision.sigma0;
    solved.push_back(parametersOf(p));
  }

  const double meanSigma0 = sigma0Sum / kRealisations;
  std::printf("mean sigma0 %.6f m for noise %.6f m over %d realisations\n", meanSigma0, kSigma,
              kRealisations);
  EXPECT_NEAR(meanSigma0 / kSigma, 1.0, 0.05) << "mean sigma0 " << meanSigma0;

  std::printf("| parameter | predicted std | empirical std | ratio |\n|---|---|---|---|\n");
  std::array<double, kParameters> mean{}, empirical{};
  for (const auto& s : solved)
    for (int i = 0; i < kParameters; ++i) mean[i] += s[i] / kRealisations;
  for (int i = 0; i < kParameters; ++i) {
    for (const auto& s : solved) empirical[i] += (s[i] - mean[i]) * (s[i] - mean[i]);
    empirical[i] = std::sqrt(empirical[i] / (kRealisations - 1));
    const double predicted = first.std[i] / first.sigma0 * kSigma;
    std::printf("| %s | %.4g | %.4g | %.3f |\n", kNames[i], predicted, empirical[i],
                empirical[i] / predicted);
    EXPECT_NEAR(empirical[i] / predicted, 1.0, 0.10)
        << kNames[i] << ": empirical " << empirical[i] << ", predicted " << predicted;
    // Unbiased: the mean within four standard errors of the truth.
    EXPECT_NEAR(mean[i], kTruth[i], 4 * predicted / std::sqrt(kRealisations)) << kNames[i];
  }
  // The correlations as sampled (standard error at most 1 / sqrt(600) = 0.04).
  for (int i = 0; i < kParameters; ++i) {
    EXPECT_DOUBLE_EQ(first.correlation[i][i], 1.0) << kNames[i];
    for (int j = 0; j < i; ++j) {
      double c = 0;
      for (const auto& s : solved) c += (s[i] - mean[i]) * (s[j] - mean[j]);
      c /= (kRealisations - 1) * empirical[i] * empirical[j];
      EXPECT_NEAR(c, first.correlation[i][j], 0.15) << kNames[i] << "/" << kNames[j];
      EXPECT_EQ(first.correlation[i][j], first.correlation[j][i]) << kNames[i] << "/" << kNames[j];
    }
  }
}

// The new call gives the very parameters of the specified call for both of its
// rules, and leaves the object unchanged when it refuses.
TEST(Par7Precision, TheNewCallKeepsTheSpecifiedSolution) {
  std::mt19937_64 random(7);
  const std::vector<tagDPT3D> lc = network(10, 0.5, random);
  std::vector<tagDPT3D> wc = transformed(lc, truth());
  addNoise(&wc, 0.01, random);
  wc[3].x += 2.0;  // a blunder for the 2-sigma rule to find
  CapturedDiagnostics quiet;
  for (const int detect : {0, 1}) {
    CQaPar7Cvt specified, extended;
    ASSERT_EQ(specified.Set_Cvt_Par_ByGCP(lc.data(), wc.data(), 10, detect), 1);
    QaPar7Precision precision{};
    ASSERT_EQ(extended.Set_Cvt_Par_ByGCPEx(lc.data(), wc.data(), 10, detect, 3.29, &precision), 1);
    const auto a = parametersOf(specified), b = parametersOf(extended);
    for (int i = 0; i < kParameters; ++i)
      EXPECT_EQ(a[i], b[i]) << "detect " << detect << " " << kNames[i];
    EXPECT_EQ(precision.pointsUsed, detect ? 9 : 10) << "detect " << detect;
  }
  CQaPar7Cvt untouched = truth();
  QaPar7Precision precision{};
  EXPECT_EQ(untouched.Set_Cvt_Par_ByGCPEx(lc.data(), wc.data(), 2, 0, 3.29, &precision), 0);
  EXPECT_EQ(parametersOf(untouched)[0], kTruth[0]);
}

// Snooping on 10 points with 1 cm noise and one blunder in one coordinate: the
// blunder's point is dropped and no other. Rows: which point, axis, size.
TEST(Par7Snooping, DropsTheBlunderAndKeepsTheGoodPoints) {
  struct Case {
    int point, axis;
    double blunder;
  };
  const Case cases[] = {{4, 1, 0.30}, {0, 0, -0.50}, {9, 2, 0.25}, {6, 0, 1.00}};
  for (const Case& c : cases) {
    std::mt19937_64 random(100 + c.point);
    const std::vector<tagDPT3D> lc = network(10, 0.5, random);
    std::vector<tagDPT3D> wc = transformed(lc, truth());
    addNoise(&wc, 0.01, random);
    double* coordinate[3] = {&wc[c.point].x, &wc[c.point].y, &wc[c.point].z};
    *coordinate[c.axis] += c.blunder;
    CPar7Solver solver;
    double par[kParameters] = {};
    ASSERT_EQ(solver.SolveBySnooping(lc.data(), wc.data(), 10, par, 3.29), 1);
    for (int i = 0; i < 10; ++i)
      EXPECT_EQ(solver.excluded(i), i == c.point)
          << "blunder " << c.blunder << " m on point " << c.point << " axis " << c.axis
          << ": point " << i;
    const QaPar7Precision precision = solver.Precision(lc.data());
    EXPECT_EQ(precision.pointsUsed, 9) << "point " << c.point;
    EXPECT_LT(precision.sigma0, 0.02) << "point " << c.point;
  }
}

// Noise only: nothing is dropped at 3.29 (alpha = 0.001 per observation, 30
// observations), and with a critical value of 0 points go until 4 remain.
TEST(Par7Snooping, StopsAtTheCriticalValueAndAtFourPoints) {
  std::mt19937_64 random(31);
  const std::vector<tagDPT3D> lc = network(10, 0.5, random);
  std::vector<tagDPT3D> wc = transformed(lc, truth());
  addNoise(&wc, 0.01, random);
  double par[kParameters] = {};
  CPar7Solver clean;
  ASSERT_EQ(clean.SolveBySnooping(lc.data(), wc.data(), 10, par, 3.29), 1);
  EXPECT_EQ(clean.passes(), 1);
  CPar7Solver greedy;
  ASSERT_EQ(greedy.SolveBySnooping(lc.data(), wc.data(), 10, par, 0.0), 1);
  EXPECT_EQ(greedy.passes(), 7);  // hand: 10 -> 4 points, one per pass, then the last pass
  EXPECT_EQ(greedy.Precision(lc.data()).pointsUsed, 4);
  EXPECT_EQ(clean.SolveBySnooping(lc.data(), wc.data(), 2, par, 3.29), 0);
}

// The exact reverse undoes the forward transformation up to rounding, where the
// first-order one leaves the cross terms of shift and rotation or scale.
TEST(Par7ExactReverse, UndoesTheForwardTransformation) {
  struct Case {
    const char* source;
    double p[kParameters];
    double firstOrderGap;  // hand: |D| * |R| or |D| * Scale, the first-order error's size
  };
  const Case cases[] = {
      {"Dx 100, Rz 1e-5 (the first-order edge case)", {100, 0, 0, 0, 0, 1e-5, 0}, 1e-3},
      {"Beijing54 -> WGS84 magnitude", {-15.8, 140.3, 72.6, 2.1e-5, -1.4e-5, 3.3e-5, 4.2e-6}, 1e-3},
      {"large: 500 m, 1e-4 rad, 20 ppm", {500, -300, 400, 1e-4, -1e-4, 1e-4, 2e-5}, 1e-2},
  };
  const tagDPT3D starts[] = {{0, 0, 0}, {-2178000.0, 4389000.0, 4069000.0}, {6378137, 0, 0}};
  for (const Case& c : cases) {
    CQaPar7Cvt p;
    p.Set_Cvt_Par(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6]);
    for (const tagDPT3D& s : starts) {
      double X = 0, Y = 0, Z = 0, x = 0, y = 0, z = 0, fx = 0, fy = 0, fz = 0;
      p.Cvt_LCXYZ2WCXYZ(s.x, s.y, s.z, &X, &Y, &Z);
      p.Cvt_WCXYZ2LCXYZExact(X, Y, Z, &x, &y, &z);
      const double exactGap = std::hypot(x - s.x, y - s.y, z - s.z);
      EXPECT_LT(exactGap, 1e-8) << c.source << " from (" << s.x << ", " << s.y << ", " << s.z
                                << ")";
      p.Cvt_WCXYZ2LCXYZ(X, Y, Z, &fx, &fy, &fz);
      const double firstGap = std::hypot(fx - s.x, fy - s.y, fz - s.z);
      EXPECT_GT(firstGap, c.firstOrderGap / 10) << c.source << ": the first-order reverse moved";
    }
  }
  // The specified first-order result stays: reverse (100, 0, 0) is (0, 0.001, 0).
  CQaPar7Cvt edge;
  edge.Set_Cvt_Par(100, 0, 0, 0, 0, 1e-5, 0);
  double x = 0, y = 0, z = 0;
  edge.Cvt_WCXYZ2LCXYZ(100, 0, 0, &x, &y, &z);
  EXPECT_NEAR(y, 0.001, 1e-12);
  edge.Cvt_WCXYZ2LCXYZExact(100, 0, 0, &x, &y, &z);
  EXPECT_NEAR(std::hypot(x, y, z), 0.0, 1e-12);
}

}  // namespace
