// grid build's nodes more than one cell outside the control points' hull.
#include "NodesBeyondHull.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(NodesBeyondHull, NodesWhoseCellsMissTheHullAreCleared) {
  // 10 x 10 nodes from (100, 30) every 1 x 0.5 degree; the points make a right
  // triangle with corners (2, 2), (6, 2), (2, 6) in cells, and one point inside.
  const std::vector<float> values(100, 5.0f);
  const qageocvt::GridView grid{100, 30, 1, 0.5, 10, 10, values};
  const std::vector<geocvt::PlanePoint> points = {{102, 31}, {106, 31}, {102, 33}, {103, 31.5}};
  // hand: a node stays when the square of its four cells meets the triangle
  struct Row {
    int i, j;
    bool cleared;
    const char* why;
  };
  const Row rows[] = {
      {2, 2, false, "a corner"},
      {3, 3, false, "inside"},
      {1, 2, false, "one cell west of the corner"},
      {0, 2, true, "two cells west"},
      {7, 2, false, "one cell east of (6, 2)"},
      {8, 2, true, "two cells east of (6, 2)"},
      {4, 1, false, "one cell south of the south edge"},
      {4, 0, true, "two cells south"},
      {5, 5, false, "its cells' corner (4, 4) on the long edge"},
      {6, 6, true, "its cells' nearest corner (5, 5) beyond the long edge x + y = 8"},
      {9, 9, true, "the far corner"},
  };
  std::vector<float> cleared = values;
  const long long count = geocvt::clearNodesBeyondHull(grid, points, cleared.data());
  EXPECT_EQ(geocvt::countNodesBeyondHull(grid, points), count);
  EXPECT_EQ(std::count(cleared.begin(), cleared.end(), qageocvt::kNoValue), count);
  for (const Row& row : rows)
    EXPECT_EQ(cleared[static_cast<std::size_t>(row.j * 10 + row.i)] == qageocvt::kNoValue,
              row.cleared)
        << "node (" << row.i << ", " << row.j << "): " << row.why;
}

}  // namespace
