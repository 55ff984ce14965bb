/*
 * Checks the least-squares solver for seven parameters from the bottom up. The first tests cover
 * its building blocks: packed band storage, the LDL factorisation with its substitution, and the
 * accumulation of normal equations, compared with hand results or denseSolve. The later ones run
 * SolvePar7, directly or through Set_Cvt_Par_ByGCP, on points from tenPoints whose true parameters
 * are known. Errors of 50 or 60 m are then added to single coordinates to see which points are
 * dropped and how many passes run. CapturedDiagnostics collects the residual listing that
 * Set_Cvt_Par_ByGCP writes.
 */
#include "datum/Par7Solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <qageocvt/QaGeoCvt.h>

#include "geocvt/GeoConstants.h"
#include "support/CapturedDiagnostics.h"

using qageocvt::CPar7Solver;
using qageocvt::test::CapturedDiagnostics;

namespace {

// Dense reference: Gaussian elimination with partial pivoting.
std::vector<double> denseSolve(std::vector<std::vector<double>> a, std::vector<double> b) {
  // Matrix and right-hand side arrive as copies, so the elimination can overwrite them while the
  // caller's data stays intact for later checks.
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
    // Bringing the largest remaining element of the column to the diagonal keeps the factors f at
    // 1 or below in size, which limits the growth of rounding errors. The right-hand side must
    // follow the same exchange.
    std::swap(a[k], a[p]);
    std::swap(b[k], b[p]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  std::vector<double> x(n);
  // The index is unsigned, so the test comes before the decrement: the body sees n - 1 down to 0,
  // and the loop ends without using a wrapped value.
  for (std::size_t i = n; i-- > 0;) {
    double s = b[i];
    for (std::size_t j = i + 1; j < n; ++j) s -= a[i][j] * x[j];
    x[i] = s / a[i][i];
  }
  return x;
}

TEST(BandLdl, BandSizeFollowsTheRowLengths) {
  struct Case {
    int n, w;
    std::size_t size;  // by hand: sum over rows of min(w, n - i)
  };
  // For n = 5 and w = 3 the rows hold 3, 3, 3, 2 and 1 elements, 12 in all. A width above n adds
  // nothing: 4 and 9 give 4 + 3 + 2 + 1 = 10. A zero in either place gives an empty band.
  const Case cases[] = {{7, 7, 28}, {5, 1, 5},  {5, 2, 9}, {5, 3, 12},
                        {1, 1, 1},  {4, 9, 10}, {0, 3, 0}, {3, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CPar7Solver::BandSize(c.n, c.w), c.size) << "n=" << c.n << " w=" << c.w;
}

TEST(BandLdl, AgreesWithADenseSolveForManyShapes) {
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  const int sizes[] = {1, 2, 3, 7, 10, 31};
  for (const int n : sizes) {
    // Widths grow by one up to 4 and then double, so n = 31 is tried with 1, 2, 3, 4, 8 and 16.
    // The inner loop adds the full width n each time.
    for (int w = 1; w <= n; w = (w < 4 ? w + 1 : w * 2)) {
      for (const int width : {w, n}) {
        // A symmetric band matrix made positive definite by a dominant diagonal.
        std::vector<std::vector<double>> dense(n, std::vector<double>(n, 0.0));
        std::vector<double> band;
        for (int i = 0; i < n; ++i) {
          // Elements are appended row by row from the diagonal to the right, which is the packed
          // order the solver expects. Rows near the end are shorter because j stops at n.
          for (int j = i; j < n && j - i < width; ++j) {
            // A row has at most 2 * (width - 1) other elements, each no larger than 1 in size, so
            // a diagonal of at least 2 * width outweighs them. For width 3 that is 6 against at
            // most 4. This guarantees positive pivots for a factorisation without row exchange.
            const double v = i == j ? 2.0 * width + std::fabs(value(random)) : value(random);
            dense[i][j] = dense[j][i] = v;
            band.push_back(v);
          }
        }
        ASSERT_EQ(band.size(), CPar7Solver::BandSize(n, width));
        std::vector<double> rhs(n);
        for (double& r : rhs) r = 100 * value(random);
        // The copies serve the last two checks, which demand that the solver leaves its inputs as
        // they were.
        const std::vector<double> bandBefore = band, rhsBefore = rhs;

        std::vector<double> x(n, -1.0);
        CPar7Solver::BandLdlSolve(band.data(), rhs.data(), x.data(), n, width);
        const std::vector<double> expected = denseSolve(dense, rhs);
        for (int i = 0; i < n; ++i)
          EXPECT_NEAR(x[i], expected[i], 1e-11 * (1 + std::fabs(expected[i])))
              << "n=" << n << " w=" << width << " element " << i;
        EXPECT_EQ(band, bandBefore) << "n=" << n << " w=" << width << ": matrix changed";
        EXPECT_EQ(rhs, rhsBefore) << "n=" << n << " w=" << width << ": right-hand side changed";
      }
    }
  }
}

TEST(BandLdl, AWidthAboveNIsTheFullMatrix) {
  // By hand: [[4,2,1],[2,5,3],[1,3,6]] x = [7,10,10] -> x = (1, 1, 1).
  const double packed[] = {4, 2, 1, 5, 3, 6};
  const double rhs[] = {7, 10, 10};
  // Widths 4 and 10 must address the same six packed values as 3, since a row cannot run past the
  // last column. A row length taken from w alone would read beyond the array.
  for (const int w : {3, 4, 10}) {
    double x[3] = {};
    CPar7Solver::BandLdlSolve(packed, rhs, x, 3, w);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], 1.0, 1e-15) << "w=" << w << " element " << i;
  }
  double untouched[2] = {-1, -1};
  CPar7Solver::BandLdlSolve(packed, rhs, untouched, 0, 3);
  CPar7Solver::BandLdlSolve(packed, rhs, untouched, 2, 0);
  EXPECT_EQ(untouched[0], -1) << "n or w below 1 writes nothing";
}

// A tridiagonal system solved by hand: [[4,1,0],[1,4,1],[0,1,4]] x = [5,6,5] -> x = 1.
TEST(BandLdl, FactorAndSubstitutionByHand) {
  const double band[] = {4, 1, 4, 1, 4};  // w = 2
  double pivots[3] = {}, multipliers[2] = {};
  // The first multiplier is 1 / 4 = 0.25 and lowers the next pivot to 4 - 0.25 * 1 = 3.75. The
  // second is 1 / 3.75, which leaves 4 - 1 / 3.75 for the last pivot. The multipliers take one
  // place for each off-diagonal element, here two.
  CPar7Solver::BandLdlFactor(band, 3, 2, pivots, multipliers);
  EXPECT_DOUBLE_EQ(pivots[0], 4);
  EXPECT_DOUBLE_EQ(multipliers[0], 0.25);
  EXPECT_DOUBLE_EQ(pivots[1], 3.75);
  EXPECT_DOUBLE_EQ(multipliers[1], 1 / 3.75);
  EXPECT_DOUBLE_EQ(pivots[2], 4 - 1 / 3.75);
  const double rhs[] = {5, 6, 5};
  double x[3] = {};
  // Substitution needs only pivots and multipliers, not the band. By hand, the forward step turns
  // 5, 6, 5 into 5, 4.75, 3.7333; division by the pivots gives 1.25, 1.2667, 1, and the backward
  // step 1, 1, 1.
  CPar7Solver::BandLdlSubst(pivots, multipliers, rhs, x, 3, 2);
  for (double v : x) EXPECT_NEAR(v, 1.0, 1e-15);
}

TEST(BandLdl, NormalAddAccumulatesThePackedUpperTriangle) {
  // Both arrays must start at zero, as each call adds to what is there. The packed order is 11,
  // 12, 13, 22, 23, 33.
  double normal[6] = {}, rhs[3] = {};
  const double a[] = {1, 2, 3};
  CPar7Solver::NormalAdd(a, 3, 10, normal, rhs, 1.0);
  CPar7Solver::NormalAdd(a, 3, 1, normal, rhs, 2.0);
  // By hand: (1 + 2) * a_i * a_j; rhs (10 + 2) * a_i.
  const double expectedNormal[] = {3, 6, 9, 12, 18, 27};
  const double expectedRhs[] = {12, 24, 36};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(normal[i], expectedNormal[i]) << "element " << i;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rhs[i], expectedRhs[i]) << "rhs " << i;
}

// The fields stand in the order of the solver's result array, so the tests can fill the struct
// straight from result[0] to result[6].
struct Par7 {
  double dx, dy, dz, rx, ry, rz, scale;
};

constexpr Par7 kGenerating{100, -50, 80, 1e-5, -2e-5, 3e-5, 2e-6};

// Ten points over half a degree of latitude and longitude near Beijing, 0 to 900 m
// high, as WGS84 geocentric coordinates (LC), and their images under kGenerating (WC).
struct ControlPoints {
  // The same index in both lists means the same point, and the solver receives them as parallel
  // arrays.
  std::vector<tagDPT3D> lc, wc;
};

// WC is calculated from LC with the forward transformation, so a solution should return p up to
// rounding. The order matters: several tests pass only the first 2, 3, 5 or 8 points, and others
// change a point by its index.
ControlPoints tenPoints(const Par7& p = kGenerating) {
  const double lonLatH[10][3] = {{116.00, 39.50, 50},  {116.50, 39.50, 120}, {116.00, 40.00, 300},
                                 {116.50, 40.00, 900}, {116.25, 39.75, 60},  {116.10, 39.80, 75},
                                 {116.40, 39.60, 410}, {116.33, 39.91, 44},  {116.05, 39.66, 210},
                                 {116.47, 39.83, 630}};
  const CQaGeoCvt wgs84;
  CQaPar7Cvt cvt;
  cvt.Set_Cvt_Par(p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.scale);
  ControlPoints points;
  for (const auto& q : lonLatH) {
    tagDPT3D lc{}, wc{};
    wgs84.Cvt_LBH2CXYZ(q[0] * qageocvt::kDegToRad, q[1] * qageocvt::kDegToRad, q[2], &lc.x, &lc.y,
                       &lc.z);
    cvt.Cvt_LCXYZ2WCXYZ(lc.x, lc.y, lc.z, &wc.x, &wc.y, &wc.z);
    points.lc.push_back(lc);
    points.wc.push_back(wc);
  }
  return points;
}

Par7 parametersOf(const CQaPar7Cvt& cvt) {
  Par7 p{};
  cvt.Get_Cvt_Par(&p.dx, &p.dy, &p.dz, &p.rx, &p.ry, &p.rz, &p.scale);
  return p;
}

// One millimetre is allowed for the shifts and 1e-10 for the rest. At a distance of 6,400 km from
// the centre, 1e-10 moves a point by about 0.6 mm, so both limits have a similar effect on the
// ground.
void expectRecovered(const Par7& got, const Par7& want, const char* what) {
  EXPECT_NEAR(got.dx, want.dx, 1e-3) << what;
  EXPECT_NEAR(got.dy, want.dy, 1e-3) << what;
  EXPECT_NEAR(got.dz, want.dz, 1e-3) << what;
  EXPECT_NEAR(got.rx, want.rx, 1e-10) << what;
  EXPECT_NEAR(got.ry, want.ry, 1e-10) << what;
  EXPECT_NEAR(got.rz, want.rz, 1e-10) << what;
  EXPECT_NEAR(got.scale, want.scale, 1e-10) << what;
}

TEST(Par7Solver, RecoversTheGeneratingParametersFromTenPoints) {
  const ControlPoints points = tenPoints();
  // Exact data must give the same answer with detection on or off, even if detection drops a point
  // over residuals at rounding level.
  for (const int detect : {0, 1}) {
    CPar7Solver solver;
    double result[7] = {};
    ASSERT_EQ(solver.SolvePar7(points.lc.data(), points.wc.data(), 10, result, detect), 1);
    const Par7 got{result[0], result[1], result[2], result[3], result[4], result[5], result[6]};
    expectRecovered(got, kGenerating, detect ? "detect on" : "detect off");
    for (int i = 0; i < 10; ++i) {
      EXPECT_LT(std::fabs(solver.residualsX()[i]), 1e-6) << "point " << i;
      EXPECT_LT(std::fabs(solver.residualsY()[i]), 1e-6) << "point " << i;
      EXPECT_LT(std::fabs(solver.residualsZ()[i]), 1e-6) << "point " << i;
    }
  }
}

TEST(Par7Solver, SetCvtParByGcpStoresTheSolutionAndListsResiduals) {
  const ControlPoints points = tenPoints();
  CQaPar7Cvt cvt;
  CapturedDiagnostics diagnostics;
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGCP(points.lc.data(), points.wc.data(), 10, 0), 1);
  expectRecovered(parametersOf(cvt), kGenerating, "stored");
  EXPECT_STREQ(cvt.GetFilePN(), "");

  const std::string& text = diagnostics.text();
  // A search limited to position 0 tests that the listing begins with the heading, with nothing
  // written before it.
  ASSERT_EQ(text.rfind("\n====Cal Par7 Res====\n", 0), 0u) << text;
  int lines = 0;
  // The text rx= occurs once in each residual line, so counting it gives the number of points
  // listed.
  for (std::size_t at = text.find("rx= "); at != std::string::npos; at = text.find("rx= ", at + 1))
    ++lines;
  EXPECT_EQ(lines, 10);
  EXPECT_NE(text.find(" \t ry= "), std::string::npos);
  EXPECT_NE(text.find(" \t rz= "), std::string::npos);
}

TEST(Par7Solver, ThreePointsAreEnoughTwoAreRefused) {
  const ControlPoints points = tenPoints();
  CQaPar7Cvt cvt;
  // Dx = 1 serves as a mark: a refused call that stored anything would be seen by its loss.
  cvt.Set_Cvt_Par(1, 0, 0, 0, 0, 0, 0);
  {
    CapturedDiagnostics diagnostics;
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGCP(points.lc.data(), points.wc.data(), 2, 1), 0);
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGCP(nullptr, points.wc.data(), 10, 1), 0);
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGCP(points.lc.data(), nullptr, 10, 1), 0);
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGCP(points.lc.data(), points.wc.data(), -5, 1), 0);
    EXPECT_EQ(diagnostics.text(), "") << "a refused call lists nothing";
    EXPECT_EQ(parametersOf(cvt).dx, 1) << "a refused call leaves the object unchanged";
  }
  // Three points give 9 equations for 7 unknowns: an exact fit of exact data.
  EXPECT_EQ(cvt.Set_Cvt_Par_ByGCP(points.lc.data(), points.wc.data(), 3, 0), 1);
  // In a small network, shifts and rotations can nearly cancel each other. The parameters are
  // therefore only checked to be finite, and the fit itself is checked at the three points to a
  // millimetre.
  const Par7 p = parametersOf(cvt);
  EXPECT_TRUE(std::isfinite(p.dx) && std::isfinite(p.rx) && std::isfinite(p.scale));
  double X = 0, Y = 0, Z = 0;
  for (int i = 0; i < 3; ++i) {
    cvt.Cvt_LCXYZ2WCXYZ(points.lc[i].x, points.lc[i].y, points.lc[i].z, &X, &Y, &Z);
    EXPECT_NEAR(X, points.wc[i].x, 1e-3) << "point " << i;
    EXPECT_NEAR(Y, points.wc[i].y, 1e-3) << "point " << i;
    EXPECT_NEAR(Z, points.wc[i].z, 1e-3) << "point " << i;
  }
}

TEST(Par7Solver, WithoutDetectionExactlyOnePassRuns) {
  ControlPoints points = tenPoints();
  // Only the x coordinate in WC is moved, which no choice of the seven parameters can reproduce
  // for one point alone.
  points.wc[4].x += 50;
  CPar7Solver solver;
  double result[7] = {};
  ASSERT_EQ(solver.SolvePar7(points.lc.data(), points.wc.data(), 10, result, 0), 1);
  EXPECT_EQ(solver.passes(), 1);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(solver.excluded(i)) << "point " << i;
  // The error spreads: point 4 takes only part of it, the others a share.
  EXPECT_GT(std::fabs(solver.residualsX()[4]), 10.0);
  EXPECT_LT(std::fabs(solver.residualsX()[4]), 50.0);
  EXPECT_GT(std::fabs(solver.residualsX()[0]) + std::fabs(solver.residualsY()[0]), 1e-3);
}

TEST(Par7Solver, DetectionDropsAFiftyMetreErrorAndListsIt) {
  ControlPoints points = tenPoints();
  points.wc[4].x += 50;
  CPar7Solver solver;
  double result[7] = {};
  ASSERT_EQ(solver.SolvePar7(points.lc.data(), points.wc.data(), 10, result, 1), 1);
  // The pass that finds the bad point still includes it in its equations, so at least one more
  // pass is needed for a solution without it.
  EXPECT_GE(solver.passes(), 2);
  EXPECT_TRUE(solver.excluded(4));
  const Par7 got{result[0], result[1], result[2], result[3], result[4], result[5], result[6]};
  expectRecovered(got, kGenerating, "without the bad point");
  // The residual is the given WC coordinate minus the transformed LC one, hence +50 for a point
  // moved by +50.
  EXPECT_NEAR(solver.residualsX()[4], 50.0, 1e-3) << "the dropped point is still transformed";
  for (int i = 0; i < 10; ++i) {
    // Detection may also have dropped good points over tiny residuals, so this loop looks only at
    // those still in use.
    if (solver.excluded(i)) continue;
    EXPECT_LT(std::fabs(solver.residualsX()[i]), 1e-6) << "point " << i;
    EXPECT_LT(std::fabs(solver.residualsY()[i]), 1e-6) << "point " << i;
  }

  CQaPar7Cvt cvt;
  CapturedDiagnostics diagnostics;
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGCP(points.lc.data(), points.wc.data(), 10, 1), 1);
  EXPECT_NE(diagnostics.text().find("rx= 50.000"), std::string::npos) << diagnostics.text();
}

TEST(Par7Solver, FivePointsRunOnePassEvenWithDetection) {
  ControlPoints points = tenPoints();
  points.wc[2].x += 50;
  CPar7Solver solver;
  double result[7] = {};
  // Only the first five of the ten points are passed, and the bad one is among them. So few points
  // leave no room for a further pass, whatever the residuals.
  ASSERT_EQ(solver.SolvePar7(points.lc.data(), points.wc.data(), 5, result, 1), 1);
  EXPECT_EQ(solver.passes(), 1);
}

TEST(Par7Solver, LargestXAndLargestYAreDroppedInTheSamePass) {
  ControlPoints points = tenPoints();
  points.wc[2].x += 60;
  // The error in y is negative, so the test also requires that residuals are compared by size and
  // not by sign.
  points.wc[7].y -= 60;
  CPar7Solver solver;
  double result[7] = {};
  ASSERT_EQ(solver.SolvePar7(points.lc.data(), points.wc.data(), 10, result, 1), 1);
  // Starting from 10 points, dropping both leaves 8, still above the limit of 6, so another pass
  // solves without them.
  EXPECT_TRUE(solver.excluded(2));
  EXPECT_TRUE(solver.excluded(7));
  const Par7 got{result[0], result[1], result[2], result[3], result[4], result[5], result[6]};
  expectRecovered(got, kGenerating, "without both bad points");

  // Both go after the first pass: with detection limited to one pass by a count
  // of 7 (more than 6 remain only before the drop), neither takes part in pass 2.
  CPar7Solver seven;
  // The first eight points include both bad ones, 2 and 7. This call overwrites result, which is
  // harmless because got already holds a copy of the earlier solution.
  ASSERT_EQ(seven.SolvePar7(points.lc.data(), points.wc.data(), 8, result, 1), 1);
  EXPECT_EQ(seven.passes(), 1) << "8 points, 2 dropped: 6 remain, no further pass";
}

TEST(Par7Solver, DegeneratePassStoresTheIdentity) {
  ControlPoints points = tenPoints();
  for (tagDPT3D& p : points.wc) p = {0, 0, 0};  // every unknown solves to 0, k included
  CQaPar7Cvt cvt;
  cvt.Set_Cvt_Par(5, 5, 5, 0, 0, 0, 0);
  CapturedDiagnostics diagnostics;
  // The call counts as a success and replaces the preset 5s. The residuals listed are zeros and
  // not the millions of metres between LC and WC that the stored identity would leave.
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGCP(points.lc.data(), points.wc.data(), 10, 1), 1);
  const Par7 p = parametersOf(cvt);
  for (double v : {p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.scale}) EXPECT_EQ(v, 0);
  EXPECT_NE(diagnostics.text().find("rx= 0.000000 \t ry= 0.000000 \t rz= 0.000000\n"),
            std::string::npos);
}

TEST(Par7Solver, EqualPointsAreNotDetected) {
  // Five copies of one point repeat the same three equations, too few for seven unknowns, so the
  // normal matrix is singular. The return value is still 1, and a caller learns of the problem
  // only from the parameters.
  std::vector<tagDPT3D> lc(5, tagDPT3D{-2178000, 4388000, 4069000});
  std::vector<tagDPT3D> wc(5, tagDPT3D{-2178100, 4388050, 4069080});
  CQaPar7Cvt cvt;
  CapturedDiagnostics diagnostics;
  EXPECT_EQ(cvt.Set_Cvt_Par_ByGCP(lc.data(), wc.data(), 5, 0), 1);
  const Par7 p = parametersOf(cvt);
  // One value that is not finite or exceeds 1000 is enough. The points differ by just -100, 50 and
  // 80 m, so a plain shift would stay well below that limit.
  bool meaningless = false;
  for (double v : {p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.scale})
    meaningless |= !std::isfinite(v) || std::fabs(v) > 1e3;
  EXPECT_TRUE(meaningless) << "Dx=" << p.dx << " Scale=" << p.scale;
}

TEST(Par7Solver, RejectionEndsOnExactData) {
  // Rounding-level residuals may still exceed twice their deviation; the passes
  // must end and the solution stay good.
  const ControlPoints points = tenPoints();
  CPar7Solver solver;
  double result[7] = {};
  ASSERT_EQ(solver.SolvePar7(points.lc.data(), points.wc.data(), 10, result, 1), 1);
  // In the longest run one point goes per pass: the passes use 10, 9, 8 and 7 points, and the 6
  // then left allow no fifth.
  EXPECT_LE(solver.passes(), 4) << "each further pass needs a point fewer, down to 6";
}

}  // namespace
