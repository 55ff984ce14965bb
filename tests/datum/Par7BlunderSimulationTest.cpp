// The two gross-error rules over a simulation: 1,000 random networks of 10 to
// 50 points over half a degree, 1 cm Gaussian noise per coordinate, and one
// blunder of 5 to 50 cm (either sign) in a random coordinate of a random point.
// Prints the table of how often each rule drops the blunder's point and how many
// good points it drops.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Solver.h"
#include "geocvt/GeoConstants.h"

using qageocvt::CPar7Solver;

namespace {

struct Tally {
  int found = 0;          // networks whose blunder point the final solution left out
  long goodDropped = 0;   // good points left out, over all networks
  int cleanNetworks = 0;  // networks with no good point left out
};

void count(const CPar7Solver& solver, int n, int blunder, Tally* tally) {
  int good = 0;
  for (int i = 0; i < n; ++i)
    if (solver.excluded(i) && i != blunder) ++good;
  if (solver.excluded(blunder)) ++tally->found;
  tally->goodDropped += good;
  if (good == 0) ++tally->cleanNetworks;
}

TEST(Par7BlunderSimulation, SnoopingFindsTheBlunderAndKeepsTheGoodPoints) {
  constexpr int kNetworks = 1000;
  std::mt19937_64 random(13);
  std::uniform_int_distribution<int> size(10, 50);
  std::uniform_real_distribution<double> offset(-0.25, 0.25), height(0, 500),
      blunderSize(0.05, 0.5);
  std::uniform_int_distribution<int> axis(0, 2), sign(0, 1);
  std::normal_distribution<double> noise(0, 0.01);
  CQaPar7Cvt truth;
  truth.Set_Cvt_Par(-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6);
  const CQaGeoCvt wgs84;

  Tally twoSigma, snooping;
  for (int network = 0; network < kNetworks; ++network) {
    const int n = size(random);
    std::vector<tagDPT3D> lc(static_cast<std::size_t>(n)), wc(lc.size());
    for (int i = 0; i < n; ++i) {
      wgs84.Cvt_LBH2CXYZ((116.4 + offset(random)) * qageocvt::kDegToRad,
                         (39.9 + offset(random)) * qageocvt::kDegToRad, height(random), &lc[i].x,
                         &lc[i].y, &lc[i].z);
      truth.Cvt_LCXYZ2WCXYZ(lc[i].x, lc[i].y, lc[i].z, &wc[i].x, &wc[i].y, &wc[i].z);
      wc[i].x += noise(random);
      wc[i].y += noise(random);
      wc[i].z += noise(random);
    }
    const int blunder = std::uniform_int_distribution<int>(0, n - 1)(random);
    double* coordinate[3] = {&wc[blunder].x, &wc[blunder].y, &wc[blunder].z};
    *coordinate[axis(random)] += (sign(random) ? 1 : -1) * blunderSize(random);

    double par[7];
    CPar7Solver rule;
    ASSERT_EQ(rule.SolvePar7(lc.data(), wc.data(), n, par, 1), 1);
    count(rule, n, blunder, &twoSigma);
    CPar7Solver snoop;
    ASSERT_EQ(snoop.SolveBySnooping(lc.data(), wc.data(), n, par, 3.29), 1);
    count(snoop, n, blunder, &snooping);
  }

  std::printf(
      "| rule | blunder found | good points dropped (mean per network) | networks "
      "without a good point dropped |\n|---|---|---|---|\n");
  for (const auto& [name, t] : {std::pair{"2-sigma", twoSigma}, std::pair{"snooping", snooping}})
    std::printf("| %s | %d of %d | %.3f | %d of %d |\n", name, t.found, kNetworks,
                static_cast<double>(t.goodDropped) / kNetworks, t.cleanNetworks, kNetworks);

  // Snooping finds blunders of 5 cm and more (five times the noise) nearly always
  // and drops a good point only at its false-alarm rate, alpha = 0.001 per
  // observation; the 2-sigma rule keeps dropping points whose residuals exceed
  // twice their spread, good or not.
  EXPECT_GE(snooping.found, 900);
  EXPECT_LT(static_cast<double>(snooping.goodDropped) / kNetworks, 0.2);
  EXPECT_GT(twoSigma.goodDropped, 10 * snooping.goodDropped);
}

}  // namespace
