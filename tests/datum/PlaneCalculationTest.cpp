// Four parameters in the plane: the formula both ways, the solve on exact and
// noisy networks, its gross-error rules and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "datum/PlaneCalculation.h"
#include "datum/PlaneSimilarity.h"

namespace {

using qageocvt::Par7ControlPoint;
using qageocvt::PlaneCalculation;
using qageocvt::PlaneSimilarity;

constexpr double kPi = 3.141592653589793;
constexpr double kArcSecond = kPi / 180 / 3600;

// A site 20 km across around a Gauss-Kruger position.
std::vector<Par7ControlPoint> network(const PlaneSimilarity& truth, int count) {
  std::vector<Par7ControlPoint> points;
  for (int i = 0; i < count; ++i) {
    Par7ControlPoint p;
    p.id = "P" + std::to_string(i);
    p.source = {440000.0 + 20000.0 * std::cos(2.1 * i) * (i % 3 + 1) / 3,
                4430000.0 + 20000.0 * std::sin(1.3 * i + 0.4), 100};
    truth.forward(p.source.x, p.source.y, &p.destination.x, &p.destination.y);
    points.push_back(p);
  }
  return points;
}

TEST(PlaneSimilarity, FormulaAndItsReverse) {
  // hand: a quarter turn anticlockwise takes east to north: (x, y) -> (Dx - k y, Dy + k x).
  const PlaneSimilarity quarter{10, 20, kPi / 2, 1};
  double x = 0, y = 0;
  quarter.forward(3, 4, &x, &y);
  EXPECT_NEAR(x, 10 - 2 * 4, 1e-12);
  EXPECT_NEAR(y, 20 + 2 * 3, 1e-12);

  const PlaneSimilarity cases[] = {
      {-125.4, 310.2, 12.5 * kArcSecond, 8.5e-6}, {5e5, -4e6, -0.7, -0.2}, {0, 0, 3.0, 0}};
  for (const PlaneSimilarity& p : cases) {
    double u = 0, v = 0, back = 0, again = 0;
    p.forward(455123.4, 4431987.6, &u, &v);
    p.reverse(u, v, &back, &again);
    EXPECT_NEAR(back, 455123.4, 1e-8) << p.rotation;
    EXPECT_NEAR(again, 4431987.6, 1e-8) << p.rotation;
  }
}

// Exact points give the parameters back, from the fewest points on; with two
// points nothing is left over.
TEST(PlaneCalculation, ExactPointsGiveTheParametersBack) {
  struct Case {
    PlaneSimilarity truth;
    int points;
    int redundancy;  // hand: 2m - 4
  };
  const Case cases[] = {{{-125.4, 310.2, 12.5 * kArcSecond, 8.5e-6}, 2, 0},
                        {{-125.4, 310.2, 12.5 * kArcSecond, 8.5e-6}, 9, 14},
                        {{35.0, -2.5, -1.2, -3e-3}, 5, 6},
                        {{1e5, 2e5, 2.9, 0.5}, 4, 4}};
  for (const Case& c : cases) {
    const auto points = network(c.truth, c.points);
    const PlaneCalculation result = qageocvt::calculatePlane(points, {});
    ASSERT_EQ(result.status, qageocvt::FitStatus::solved) << c.points;
    const auto got = result.parameters.values(), want = c.truth.values();
    EXPECT_NEAR(got[0], want[0], 1e-6) << c.points;
    EXPECT_NEAR(got[1], want[1], 1e-6) << c.points;
    EXPECT_NEAR(got[2], want[2], 1e-12) << c.points;
    EXPECT_NEAR(got[3], want[3], 1e-12) << c.points;
    EXPECT_EQ(result.precision.redundancy, c.redundancy);
    for (const auto& point : result.points) {
      EXPECT_NEAR((*point.residual)[0], 0, 1e-6);
      EXPECT_NEAR((*point.residual)[1], 0, 1e-6);
    }
  }
}

// Over many noisy draws the interval value +- 1.96 std holds the truth about
// 95 % of the time for every parameter: the standard deviations are neither
// optimistic nor pessimistic.
TEST(PlaneCalculation, IntervalsCoverTheTruth) {
  const PlaneSimilarity truth{-125.4, 310.2, 12.5 * kArcSecond, 8.5e-6};
  const auto exact = network(truth, 15);
  std::mt19937 random(20261217);
  std::normal_distribution<double> noise(0, 0.02);
  constexpr int kDraws = 2000;
  int inside[4] = {};
  for (int draw = 0; draw < kDraws; ++draw) {
    auto points = exact;
    for (auto& p : points) {
      p.destination.x += noise(random);
      p.destination.y += noise(random);
    }
    const PlaneCalculation result = qageocvt::calculatePlane(points, {});
    ASSERT_EQ(result.status, qageocvt::FitStatus::solved);
    const auto got = result.parameters.values(), want = truth.values();
    for (int i = 0; i < 4; ++i)
      inside[i] += std::fabs(got[i] - want[i]) <= 1.96 * result.precision.std[i];
  }
  // binomial: sd sqrt(0.95 * 0.05 / 2000) = 0.5 %; the bounds lie 4 sd away
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(inside[i], 0.93 * kDraws) << qageocvt::kPlaneParameterNames[i];
    EXPECT_LT(inside[i], 0.97 * kDraws) << qageocvt::kPlaneParameterNames[i];
  }
}

// A 0.5 m blunder among 2 cm of noise: snooping drops that point alone; the
// 2-sigma rule drops it too, and, being relative, good points after it; no rule
// keeps every point.
TEST(PlaneCalculation, RulesDropTheBlunder) {
  const PlaneSimilarity truth{-125.4, 310.2, 12.5 * kArcSecond, 8.5e-6};
  auto points = network(truth, 12);
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0, 0.02);
  for (auto& p : points) {
    p.destination.x += noise(random);
    p.destination.y += noise(random);
  }
  points[5].destination.y += 0.5;
  struct Case {
    qageocvt::FitRule rule;
    int fewestDropped, mostDropped;
  };
  for (const Case c :
       {Case{qageocvt::FitRule::none, 0, 0}, Case{qageocvt::FitRule::twoSigma, 1, 12},
        Case{qageocvt::FitRule::snooping, 1, 1}}) {
    const PlaneCalculation result = qageocvt::calculatePlane(points, {c.rule, 3.29});
    ASSERT_EQ(result.status, qageocvt::FitStatus::solved);
    int dropped = 0;
    for (const auto& point : result.points) dropped += point.use == qageocvt::Par7PointUse::dropped;
    EXPECT_GE(dropped, c.fewestDropped) << static_cast<int>(c.rule);
    EXPECT_LE(dropped, c.mostDropped) << static_cast<int>(c.rule);
    EXPECT_EQ(result.points[5].use == qageocvt::Par7PointUse::dropped, c.fewestDropped == 1)
        << static_cast<int>(c.rule);
    EXPECT_EQ(result.precision.pointsUsed, 12 - dropped);
    EXPECT_GE(result.precision.redundancy, qageocvt::kMinRedundancyLeft);
  }
}

TEST(PlaneCalculation, RefusesWhatDoesNotDetermineTheParameters) {
  const PlaneSimilarity truth{1, 2, 0.01, 1e-5};
  auto one = network(truth, 1);
  EXPECT_EQ(qageocvt::calculatePlane(one, {}).status, qageocvt::FitStatus::tooFewPoints);
  auto twice = network(truth, 1);
  twice.push_back(twice[0]);
  twice.push_back(twice[0]);
  const PlaneCalculation coincident = qageocvt::calculatePlane(twice, {});
  EXPECT_EQ(coincident.status, qageocvt::FitStatus::illConditioned);
  EXPECT_NE(qageocvt::fitRefusal(coincident.status, qageocvt::kMinPlanePoints, coincident.condition,
                                 coincident.afterRejection)
                .find("condition number"),
            std::string::npos);
  auto withNan = network(truth, 3);
  withNan[1].destination.x = NAN;
  const PlaneCalculation result = qageocvt::calculatePlane(withNan, {});
  ASSERT_EQ(result.status, qageocvt::FitStatus::solved);
  EXPECT_EQ(result.unusable, std::vector<std::size_t>{1});
  EXPECT_EQ(result.points[1].use, qageocvt::Par7PointUse::unusable);
}

}  // namespace
