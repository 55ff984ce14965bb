// The triangulator adapter: hull coverage, duplicates, failures without output.
#include "height/DelaunayTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

using qageocvt::triangulateDelaunay;
using qageocvt::Triangulation;

namespace {

// Half the cross product of two edges, positive for counterclockwise corners. The coordinates are
// widened to double first, so the products do not lose digits in float.
double signedArea(const std::vector<float>& xy, const int* t) {
  const double ax = xy[2 * t[0]], ay = xy[2 * t[0] + 1];
  const double bx = xy[2 * t[1]], by = xy[2 * t[1] + 1];
  const double cx = xy[2 * t[2]], cy = xy[2 * t[2] + 1];
  return ((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2;
}

// Sums absolute areas, so the triangles' orientation does not matter. A gap lowers the sum below
// the hull's area and an overlap raises it, which is why the tests compare it with a known hull.
double coveredArea(const std::vector<float>& xy, const Triangulation& t) {
  double area = 0;
  for (std::size_t k = 0; k < t.triangles.size(); k += 3)
    area += std::fabs(signedArea(xy, &t.triangles[k]));
  return area;
}

// The set counts each point once, however many triangles meet there.
std::set<int> corners(const Triangulation& t) { return {t.triangles.begin(), t.triangles.end()}; }

TEST(DelaunayTriangulator, ThreePointsMakeOneTriangle) {
  const std::vector<float> xy = {0, 0, 4, 0, 0, 3};
  const Triangulation t = triangulateDelaunay(xy);
  ASSERT_TRUE(t.ok) << t.error;
  ASSERT_EQ(t.triangles.size(), 3u);
  EXPECT_EQ(corners(t), (std::set<int>{0, 1, 2}));
  EXPECT_NEAR(coveredArea(xy, t), 6.0, 1e-9);
}

// All four points lie on one circle, so either diagonal is a valid Delaunay answer. Only the index
// count, two triangles of three, and the covered area are checked.
TEST(DelaunayTriangulator, CocircularSquareGivesTwoTriangles) {
  const std::vector<float> xy = {0, 0, 1, 0, 1, 1, 0, 1};
  const Triangulation t = triangulateDelaunay(xy);
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_EQ(t.triangles.size(), 6u);
  EXPECT_NEAR(coveredArea(xy, t), 1.0, 1e-9);
}

TEST(DelaunayTriangulator, DuplicatesKeepTheirIndexButAreNoCorner) {
  // Points 3 and 5 repeat points 0 and 2; the hull is the 10 x 10 square.
  const std::vector<float> xy = {0, 0, 10, 0, 10, 10, 0, 0, 0, 10, 10, 10, 4, 6};
  const Triangulation t = triangulateDelaunay(xy);
  ASSERT_TRUE(t.ok) << t.error;
  const std::set<int> used = corners(t);
  // Seven points share five positions. Indices still refer to the input list, so duplicates are
  // not renumbered away.
  EXPECT_EQ(used.size(), 5u);
  // Which of two equal points becomes the corner is left open; using both or neither fails.
  EXPECT_TRUE(used.count(0) + used.count(3) == 1) << "one of the two positions (0, 0)";
  EXPECT_TRUE(used.count(2) + used.count(5) == 1) << "one of the two positions (10, 10)";
  EXPECT_TRUE(used.count(6) == 1);
  EXPECT_NEAR(coveredArea(xy, t), 100.0, 1e-6);
}

TEST(DelaunayTriangulator, ScatteredPointsCoverTheHullAndAreDelaunay) {
  // The fixed seed repeats the same points on each run with the same library.
  std::mt19937 random(7);
  // The margin keeps random points off the border, so the hull stays the unit square and its area
  // stays 1.
  std::uniform_real_distribution<float> inside(0.01f, 0.99f);
  std::vector<float> xy = {0, 0, 1, 0, 1, 1, 0, 1};  // the hull: the unit square
  for (int k = 0; k < 300; ++k) {
    xy.push_back(inside(random));
    xy.push_back(inside(random));
  }
  const Triangulation t = triangulateDelaunay(xy);
  ASSERT_TRUE(t.ok) << t.error;
  EXPECT_NEAR(coveredArea(xy, t), 1.0, 1e-9);
  EXPECT_EQ(corners(t).size(), xy.size() / 2);
  // Empty circumcircles (up to rounding).
  for (std::size_t k = 0; k < t.triangles.size(); k += 3) {
    const int* c = &t.triangles[k];
    const double ax = xy[2 * c[0]], ay = xy[2 * c[0] + 1], bx = xy[2 * c[1]], by = xy[2 * c[1] + 1],
                 cx = xy[2 * c[2]], cy = xy[2 * c[2] + 1];
    // This is four times the signed area, and the circumcentre is divided by it, so the check
    // depends on triangles having a real area.
    const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
    const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                       (cx * cx + cy * cy) * (ay - by)) /
                      d;
    const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                       (cx * cx + cy * cy) * (bx - ax)) /
                      d;
    const double r2 = (ax - ux) * (ax - ux) + (ay - uy) * (ay - uy);
    for (std::size_t p = 0; p < xy.size() / 2; ++p) {
      const double d2 =
          (xy[2 * p] - ux) * (xy[2 * p] - ux) + (xy[2 * p + 1] - uy) * (xy[2 * p + 1] - uy);
      // The triangle's own corners are tested too. Their distance equals the radius up to
      // rounding, hence the small allowance.
      EXPECT_GE(d2, r2 * (1 - 1e-6)) << "point " << p << " inside triangle " << k / 3;
    }
  }
}

TEST(DelaunayTriangulator, FailuresComeBackWithoutOutput) {
  struct Case {
    const char* name;
    std::vector<float> xy;
  };
  // Neither too few distinct positions nor a single bad coordinate yields a partial result. Five
  // numbers make two and a half points and are refused as well.
  const Case cases[] = {
      {"collinear", {0, 0, 1, 1, 2, 2, 3, 3}},
      {"one position", {5, 5, 5, 5, 5, 5}},
      {"two points", {0, 0, 1, 1}},
      {"not finite", {0, 0, 1, 0, NAN, 1}},
      {"odd count", {0, 0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Triangulation t = triangulateDelaunay(c.xy);
    // Capturing ends before the checks, so that the test's own failure messages are not swallowed.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(t.ok) << c.name;
    EXPECT_FALSE(t.error.empty()) << c.name;
    EXPECT_TRUE(t.triangles.empty()) << c.name;
    EXPECT_EQ(out, "") << c.name;
    EXPECT_EQ(err, "") << c.name;
  }
}

}  // namespace
