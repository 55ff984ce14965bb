/*
 * Checks the conversions between height control points and the rows of text cells that stand for
 * them: points to rows, rows back to points, residuals into rows, refusal texts, and a save that
 * is read back. No dialog is opened; the tests call the functions directly on small tables, and
 * the save test uses a temporary folder. Text is compared character by character, so a change in
 * the number of decimals fails here.
 */
#include "ui/HeightPointCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "height/HeightPointFile.h"
#include "support/TempDir.h"

using namespace qageocvt;
using test::readFile;
using test::TempDir;

namespace {

TEST(HeightPointCells, LoadedPointsShowTenAndSixDecimals) {
  const std::vector<HeightControlPoint> points = {{"p1", 500000, 3000000, 45.5, 40.25}};
  const HeightPointTable rows = heightRows(points);
  // The sixth cell is the residual; it starts empty because the point brings only an id, three
  // grid values and a height.
  const HeightPointRow want = {"p1",        "500000.0000000000", "3000000.0000000000",
                               "45.500000", "40.250000",         ""};
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], want);
}

TEST(HeightPointCells, CellsReadAsAtofReadsThem) {
  // "x" and the empty GrdZ cell both read as 0, so the number alone cannot tell a missing value
  // from a real zero. For GrdX that is what hasGrdX is for.
  const HeightPointTable rows = {{"a", "1.5", "x", "", "2e1", "9"}, {"b", "", "3", "4", "5", ""}};
  const std::vector<HeightControlPoint> points = heightPoints(rows);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].grdX, 1.5);
  EXPECT_EQ(points[0].grdY, 0) << "non-numeric";
  EXPECT_EQ(points[0].grdZ, 0) << "empty";
  EXPECT_EQ(points[0].altZ, 20);
  EXPECT_TRUE(points[0].hasGrdX);
  EXPECT_FALSE(points[1].hasGrdX) << "an empty GrdX cell: no control point";
  EXPECT_EQ(points[1].id, "b");
}

TEST(HeightPointCells, ResidualsWithSixDecimalsWhereThereAreAny) {
  HeightPointTable rows = {{"a", "1", "2", "3", "4", ""}, {"b", "", "", "", "", "old"}};
  GridBuildResult result;
  // Residuals match rows by index. The second has no value, so its row must keep the text it had.
  result.residuals = {-0.0012345, std::nullopt};
  writeHeightResiduals(result, rows);
  EXPECT_EQ(rows[0][kHeightResZ], "-0.001234") << "printf rounds -0.0012345 (binary below)";
  EXPECT_EQ(rows[1][kHeightResZ], "old");
}

TEST(HeightPointCells, RefusalMessagesInBothLanguages) {
  const std::string tail = "The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算";
  EXPECT_STREQ(
      gridBuildMessage(GridBuildStatus::tooFewPoints),
      "Points less 3 ,Please append more points.\n点数少于3个点，无法解算，请继续加入点。");
  EXPECT_EQ(gridBuildMessage(GridBuildStatus::pointNotConvertible), "[1]" + tail);
  EXPECT_EQ(gridBuildMessage(GridBuildStatus::tooFewPositions), "[2]" + tail);
  EXPECT_EQ(gridBuildMessage(GridBuildStatus::triangulationFailed), "[3]" + tail);
  EXPECT_EQ(gridBuildMessage(GridBuildStatus::built), nullptr);
}

TEST(HeightPointCells, SaveAndReload) {
  TempDir dir;
  // The middle row has no GrdX and is left out of the file, so rows[2] comes back as again[1].
  HeightPointTable rows = {
      {"p1", "500000.1234567891", "3000000.0000000000", "45.500000", "40.250000", "0.001000"},
      {"noX", "", "3000000", "1", "2", ""},
      {"p2", "501000.0000000000", "3001000.0000000000", "46.000000", "41.000000", "-0.002000"},
  };
  const std::string path = dir.file("saved.txt");
  ASSERT_TRUE(saveHeightRows(path.c_str(), rows));
  EXPECT_EQ(readFile(path),
            "p1 \t500000.1234567891 \t3000000.0000000000 \t45.500000 \t40.250000 \t\n"
            "p2 \t501000.0000000000 \t3001000.0000000000 \t46.000000 \t41.000000 \t\n");
  const auto reloaded = readHeightPointFile(path.c_str());
  ASSERT_TRUE(reloaded);
  const HeightPointTable again = heightRows(reloaded->points);
  ASSERT_EQ(again.size(), 2u);
  // The loop stops before the residual column, which the file does not carry.
  for (int column = kHeightId; column <= kHeightAltZ; ++column) {
    EXPECT_EQ(again[0][column], rows[0][column]) << "column " << column;
    EXPECT_EQ(again[1][column], rows[2][column]) << "column " << column;
  }
  EXPECT_EQ(again[0][kHeightResZ], "");
  EXPECT_FALSE(saveHeightRows(dir.file("no/folder/x.txt").c_str(), rows));
}

}  // namespace
