// Tin2Dem: plane reproduction, margins, collinear triangles, overwrite order,
// gap filling, spacing changes and refusals.
#include "height/Tin2Dem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/CapturedDiagnostics.h"

using qageocvt::DemGrid;
using qageocvt::kUnpainted;
using qageocvt::Tin;
using qageocvt::Tin2Dem;
using qageocvt::test::CapturedDiagnostics;

namespace {

constexpr double kBaseX = 10, kBaseY = 20;
constexpr float kSpacing = 0.125f;  // exact in binary, so node positions are exact
constexpr float kFill = 99.0f;

double plane(double x, double y) { return 2 + 3 * x - 4 * y; }

// The unit square from the base as two triangles, values on the plane above.
Tin unitSquare() {
  Tin tin;
  tin.xy = {0, 0, 1, 0, 1, 1, 0, 1};
  for (int k = 0; k < 4; ++k)
    tin.values.push_back(static_cast<float>(plane(tin.xy[2 * k], tin.xy[2 * k + 1])));
  tin.triangles = {0, 1, 2, 0, 2, 3};
  return tin;
}

DemGrid freshGrid(float fill = kFill, float spacing = kSpacing) {
  DemGrid grid;
  grid.fillValue = fill;
  grid.demDx = spacing;
  grid.demDy = spacing;
  return grid;
}

float nodeAt(const DemGrid& g, int column, int row) {
  return g.values[static_cast<std::size_t>(row) * static_cast<std::size_t>(g.columns) +
                  static_cast<std::size_t>(column)];
}

// Rectangle x 0..1, y y0..y1 with constant value v, appended as two triangles.
void addStrip(Tin& tin, float y0, float y1, float v) {
  const int first = static_cast<int>(tin.values.size());
  const float corners[] = {0, y0, 1, y0, 1, y1, 0, y1};
  tin.xy.insert(tin.xy.end(), std::begin(corners), std::end(corners));
  tin.values.insert(tin.values.end(), 4, v);
  const int t[] = {first, first + 1, first + 2, first, first + 2, first + 3};
  tin.triangles.insert(tin.triangles.end(), std::begin(t), std::end(t));
}

TEST(Tin2Dem, SquareOfTwoTrianglesReproducesItsPlane) {
  CapturedDiagnostics diagnostics;
  Tin tin = unitSquare();
  DemGrid grid = freshGrid();
  ASSERT_TRUE(Tin2Dem(tin, kBaseX, kBaseY, grid, 2));
  EXPECT_EQ(diagnostics.text(), "Tin2Dem... demDx= 0.125000 demDy = 0.125000\n");
  // Hand calculation: anchor (10, 20); columns -2 .. 10, rows -2 .. 10.
  EXPECT_EQ(grid.columns, 13);
  EXPECT_EQ(grid.rows, 13);
  EXPECT_DOUBLE_EQ(grid.originX, 9.75);
  EXPECT_DOUBLE_EQ(grid.originY, 19.75);
  EXPECT_EQ(grid.demDx, kSpacing);
  ASSERT_EQ(grid.values.size(), 169u);
  for (int row = 0; row < grid.rows; ++row)
    for (int column = 0; column < grid.columns; ++column) {
      const double x = (column - 2) * 0.125, y = (row - 2) * 0.125;
      const bool inside = x >= 0 && x <= 1 && y >= 0 && y <= 1;
      const double want = inside ? plane(x, y) : kFill;
      EXPECT_NEAR(nodeAt(grid, column, row), want, 1e-5) << "column " << column << " row " << row;
    }
}

TEST(Tin2Dem, MarginZeroStopsAtTheLastColumn) {
  Tin tin = unitSquare();
  DemGrid grid = freshGrid();
  ASSERT_TRUE(Tin2Dem(tin, kBaseX, kBaseY, grid, 0));
  EXPECT_EQ(grid.columns, 9);
  EXPECT_EQ(grid.rows, 9);
  for (int row = 0; row < 9; ++row)
    for (int column = 0; column < 9; ++column)
      EXPECT_NEAR(nodeAt(grid, column, row), plane(column * 0.125, row * 0.125), 1e-5)
          << "column " << column << " row " << row;
}

TEST(Tin2Dem, MarginTwoGivesAtLeastFiveNodes) {
  struct Case {
    const char* name;
    std::vector<float> xy;
    float spacing;
  };
  const Case cases[] = {
      {"triangle inside one cell", {0.01f, 0.01f, 0.02f, 0.01f, 0.01f, 0.02f}, 0.125f},
      {"exactly two spacings", {0, 0, 0.25f, 0, 0, 0.25f}, 0.125f},
      {"wide and flat", {0, 0, 5, 0, 0, 0.3f}, 0.125f},
  };
  for (const Case& c : cases) {
    Tin tin;
    tin.xy = c.xy;
    tin.values = {1, 2, 3};
    tin.triangles = {0, 1, 2};
    DemGrid grid = freshGrid(kFill, c.spacing);
    ASSERT_TRUE(Tin2Dem(tin, 0, 0, grid, 2)) << c.name;
    EXPECT_GE(grid.columns, 5) << c.name;
    EXPECT_GE(grid.rows, 5) << c.name;
    EXPECT_EQ(grid.values.size(), static_cast<std::size_t>(grid.columns * grid.rows)) << c.name;
  }
}

TEST(Tin2Dem, CollinearTrianglePaintsNothingAndSaysSo) {
  CapturedDiagnostics diagnostics;
  Tin tin;
  tin.xy = {0, 0, 1, 0, 0, 1, 0.5f, 0};
  tin.values = {1, 2, 3, 4};
  tin.triangles = {0, 1, 3};  // all on y = 0
  DemGrid grid = freshGrid();
  ASSERT_TRUE(Tin2Dem(tin, 0, 0, grid, 2));
  EXPECT_NE(diagnostics.text().find("area = 0.000000\n"), std::string::npos) << diagnostics.text();
  for (float v : grid.values) ASSERT_EQ(v, kFill);
}

TEST(Tin2Dem, LaterTriangleOverwritesEarlierOne) {
  // The same triangle twice, from two copies of its corners with other values.
  Tin tin;
  tin.xy = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
  tin.values = {1, 1, 1, 7, 7, 7};
  tin.triangles = {0, 1, 2, 3, 4, 5};
  DemGrid grid = freshGrid();
  ASSERT_TRUE(Tin2Dem(tin, 0, 0, grid, 2));
  EXPECT_FLOAT_EQ(nodeAt(grid, 2 + 2, 2 + 2), 7.0f);  // node (0.25, 0.25)
  EXPECT_FLOAT_EQ(nodeAt(grid, 2 + 0, 2 + 0), 7.0f);
}

TEST(Tin2Dem, SharedEdgeNodesAgreeBetweenBothPlanes) {
  // Two triangles with different planes; the diagonal x = y is their shared edge.
  Tin tin;
  tin.xy = {0, 0, 1, 0, 1, 1, 0, 1};
  tin.values = {0, 4, 2, 8};
  tin.triangles = {0, 1, 2, 0, 2, 3};
  DemGrid grid = freshGrid();
  ASSERT_TRUE(Tin2Dem(tin, 0, 0, grid, 2));
  for (int k = 0; k <= 8; ++k)  // along the diagonal the value runs from 0 to 2
    EXPECT_NEAR(nodeAt(grid, 2 + k, 2 + k), 2.0 * k / 8, 1e-5) << "diagonal node " << k;
  // Off the diagonal each triangle keeps its own plane: (0.75, 0.25) lies in the
  // first (z = 4x - 2y), (0.25, 0.75) in the second (z = -6x + 8y).
  EXPECT_NEAR(nodeAt(grid, 2 + 6, 2 + 2), 4 * 0.75 - 2 * 0.25, 1e-5);
  EXPECT_NEAR(nodeAt(grid, 2 + 2, 2 + 6), -6 * 0.25 + 8 * 0.75, 1e-5);
}

TEST(Tin2Dem, OneNodeGapIsFilledTwoNodeGapIsNot) {
  // Strips at rows 0..2 and 4..6 leave row 3 open; with the second strip at rows
  // 5..7 rows 3 and 4 stay open.
  struct Case {
    const char* name;
    float secondFrom, secondTo;
    float wantRow3, wantRow4;
  };
  const Case cases[] = {
      {"one-row gap", 0.5f, 0.75f, 15.0f, 20.0f},
      {"two-row gap", 0.625f, 0.875f, kFill, kFill},
  };
  for (const Case& c : cases) {
    Tin tin;
    addStrip(tin, 0, 0.25f, 10);
    addStrip(tin, c.secondFrom, c.secondTo, 20);
    DemGrid grid = freshGrid();
    ASSERT_TRUE(Tin2Dem(tin, 0, 0, grid, 2)) << c.name;
    for (int column = 2; column <= 10; ++column) {
      EXPECT_FLOAT_EQ(nodeAt(grid, column, 2 + 2), 10.0f) << c.name << " column " << column;
      EXPECT_FLOAT_EQ(nodeAt(grid, column, 2 + 3), c.wantRow3) << c.name << " column " << column;
      EXPECT_FLOAT_EQ(nodeAt(grid, column, 2 + 4), c.wantRow4) << c.name << " column " << column;
    }
    EXPECT_FLOAT_EQ(nodeAt(grid, 0, 2 + 3), kFill) << c.name << ": margin column stays open";
  }
}

TEST(Tin2Dem, CoarseSpacingIsReducedAndReported) {
  // Extent 1 with spacing 0.75 holds fewer than two spacings: h = 0.01 and
  // 0.75 / 0.01 > 10, so both spacings are divided by 10 (hand calculation).
  Tin tin = unitSquare();
  DemGrid grid = freshGrid(kFill, 0.75f);
  grid.demDy = 0.5f;
  ASSERT_TRUE(Tin2Dem(tin, 0, 0, grid, 2));
  EXPECT_FLOAT_EQ(grid.demDx, 0.075f);
  EXPECT_FLOAT_EQ(grid.demDy, 0.05f);
  // A spacing with at least two per extent is kept.
  Tin again = unitSquare();
  DemGrid kept = freshGrid(kFill, 0.5f);
  ASSERT_TRUE(Tin2Dem(again, 0, 0, kept, 2));
  EXPECT_EQ(kept.demDx, 0.5f);
}

TEST(Tin2Dem, UnpaintedFillLeavesTheMarker) {
  Tin tin = unitSquare();
  DemGrid grid = freshGrid(kUnpainted);
  ASSERT_TRUE(Tin2Dem(tin, kBaseX, kBaseY, grid, 2));
  EXPECT_EQ(nodeAt(grid, 0, 0), kUnpainted);
  EXPECT_EQ(nodeAt(grid, 12, 12), kUnpainted);
  EXPECT_NEAR(nodeAt(grid, 2, 2), plane(0, 0), 1e-5);
}

TEST(Tin2Dem, NegativeCoordinatesAnchorTowardZero) {
  // Base (-10.05, -20.05): the anchor is trunc(-80.4) * 0.125 = -10, so the
  // smallest point lies 0.05 below it; c0 = trunc(-0.05 / 0.125) - 2 = -2
  // (hand calculation).
  Tin tin = unitSquare();
  DemGrid grid = freshGrid();
  ASSERT_TRUE(Tin2Dem(tin, -10.05, -20.05, grid, 2));
  EXPECT_NEAR(grid.originX, -10.25, 1e-6);
  EXPECT_NEAR(grid.originY, -20.25, 1e-6);
  // Node (column 2, row 2) is the anchor (-10, -20), 0.05 inside the square.
  EXPECT_NEAR(nodeAt(grid, 2, 2), plane(0.05, 0.05), 1e-4);
}

TEST(Tin2Dem, RefusedInputsGiveNoGrid) {
  struct Case {
    const char* name;
    Tin tin;
    float spacing;
  };
  Tin twoPoints;
  twoPoints.xy = {0, 0, 1, 1};
  twoPoints.values = {1, 2};
  Tin sameX;  // no extent in x
  sameX.xy = {3, 0, 3, 1, 3, 2};
  sameX.values = {1, 2, 3};
  sameX.triangles = {0, 1, 2};
  Tin sameY = sameX;
  sameY.xy = {0, 3, 1, 3, 2, 3};
  Tin badIndex = unitSquare();
  badIndex.triangles = {0, 1, 4};
  Tin notFinite = unitSquare();
  notFinite.values[1] = std::nanf("");
  Tin mismatched = unitSquare();
  mismatched.xy.pop_back();
  const Case cases[] = {
      {"two points", twoPoints, kSpacing},       {"no x extent", sameX, kSpacing},
      {"no y extent", sameY, kSpacing},          {"index out of range", badIndex, kSpacing},
      {"value not finite", notFinite, kSpacing}, {"coordinates missing", mismatched, kSpacing},
      {"zero spacing", unitSquare(), 0.0f},      {"negative spacing", unitSquare(), -1.0f},
  };
  for (const Case& c : cases) {
    Tin tin = c.tin;
    DemGrid grid = freshGrid(kFill, c.spacing);
    EXPECT_FALSE(Tin2Dem(tin, 0, 0, grid, 2)) << c.name;
    EXPECT_EQ(grid.columns, 0) << c.name;
    EXPECT_EQ(grid.rows, 0) << c.name;
    EXPECT_TRUE(grid.values.empty()) << c.name;
  }
}

TEST(Tin2Dem, GridBeyondTheSizeLimitIsRefused) {
  CapturedDiagnostics diagnostics;
  Tin tin = unitSquare();
  tin.xy = {0, 0, 1e6f, 0, 1e6f, 1e6f, 0, 1e6f};
  DemGrid grid = freshGrid(kFill, 0.001f);
  EXPECT_FALSE(Tin2Dem(tin, 0, 0, grid, 2));
  EXPECT_NE(diagnostics.text().find("Error,Not Enought memory.\n"), std::string::npos);
  EXPECT_TRUE(grid.values.empty());
}

}  // namespace
