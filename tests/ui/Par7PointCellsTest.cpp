/*
 * Checks, without opening a dialog, how control points turn into the text cells of the point list
 * and back. par7Rows formats points into rows, par7Points parses rows into points, and
 * writePar7Residuals fills the three residual columns from a calculation. The save test joins
 * these steps: it formats points, writes them with savePar7Rows, loads the file and compares the
 * cells again. Expected texts are written out in full, so a change of number format, separator or
 * message wording fails here.
 */
#include "ui/Par7PointCells.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "datum/Par7ControlPoints.h"
#include "support/TempDir.h"

using namespace qageocvt;
using test::readFile;
using test::TempDir;

namespace {

// Sets only the id and the two positions and leaves the given flags at their defaults; rows built
// from such points must still show all six coordinates.
Par7ControlPoint point(const std::string& id, tagDPT3D source, tagDPT3D destination) {
  Par7ControlPoint p;
  p.id = id;
  p.source = source;
  p.destination = destination;
  return p;
}

TEST(Par7PointCells, LoadedPointsShowTenAndSixDecimals) {
  // The destination of P2 tests rounding to zero: -1e-11 has its first digit in the eleventh
  // decimal and -0.0000004 in the seventh, one past what each format prints, so only zeros and the
  // minus sign remain.
  const std::vector<Par7ControlPoint> points = {
      point("P1", {500000, 3300000, 10}, {500100, 3300050, 12}),
      point("P2", {500200.5, 3300100.25, 11.5}, {-1e-11, 0, -0.0000004})};
  const std::vector<Par7PointRow> rows = par7Rows(points);
  ASSERT_EQ(rows.size(), 2u);
  // "%.10lf" for x and y, "%.6lf" for heights, residual cells empty.
  const char* first[] = {"P1",
                         "500000.0000000000",
                         "3300000.0000000000",
                         "10.000000",
                         "500100.0000000000",
                         "3300050.0000000000",
                         "12.000000",
                         "",
                         "",
                         ""};
  // The array holds ten texts in column order and must be extended along with kPar7ColumnCount, as
  // the loop indexes it up to that count.
  for (std::size_t c = 0; c < kPar7ColumnCount; ++c)
    EXPECT_EQ(rows[0].cells[c], first[c]) << "column " << c;
  EXPECT_EQ(rows[1].cells[kColSrcY], "3300100.2500000000");
  EXPECT_EQ(rows[1].cells[kColSrcZ], "11.500000");
  EXPECT_EQ(rows[1].cells[kColDesX], "-0.0000000000") << "printf keeps the sign of a tiny value";
  EXPECT_EQ(rows[1].cells[kColDesZ], "-0.000000");
}

TEST(Par7PointCells, CellsReadAsAtofReadsThem) {
  Par7PointRow row;
  // Cell order is id, source x y z, destination x y z, then the residuals. The texts cover a plain
  // number, nothing, no number at all, an exponent, leading blanks and trailing letters.
  row.cells = {"A", "1.5", "", "abc", "2e3", "  7", "8x", "", "", ""};
  const std::vector<Par7ControlPoint> points = par7Points({row});
  ASSERT_EQ(points.size(), 1u);
  const Par7ControlPoint& p = points[0];
  EXPECT_EQ(p.id, "A");
  // Value and flag are checked as a pair because 0 alone is ambiguous: the empty cell and "abc"
  // both read as 0, but only the empty one counts as not given.
  struct Case {
    const char* cell;
    double got, expected;  // by hand: atof of the cell text
    bool given, expectGiven;
  };
  const Case cases[] = {
      {"\"1.5\"", p.source.x, 1.5, p.given[kSrcX], true},
      {"empty", p.source.y, 0, p.given[kSrcY], false},
      {"\"abc\"", p.source.z, 0, p.given[kSrcZ], true},
      {"\"2e3\"", p.destination.x, 2000, p.given[kDesX], true},
      {"\"  7\"", p.destination.y, 7, p.given[kDesY], true},
      {"\"8x\"", p.destination.z, 8, p.given[kDesZ], true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got, c.expected) << c.cell;
    EXPECT_EQ(c.given, c.expectGiven) << c.cell;
  }
  EXPECT_FALSE(p.complete()) << "an empty cell makes the row incomplete";
}

TEST(Par7PointCells, ResidualsWithNineDecimalsWhereThereAreAny) {
  std::vector<Par7PointRow> rows(2);
  // Only the second row starts with old texts, so the loop at the end can tell a cleared cell from
  // one that was never filled.
  for (std::size_t c = kColResX; c <= kColResZ; ++c) rows[1].cells[c] = "old";
  Par7Calculation calculation;
  calculation.points.resize(2);
  // The second point gets no residual. At nine decimals 0.0012345678951 rounds up to 0.001234568,
  // and 1e-12 disappears into zeros.
  calculation.points[0].residual = tagDPT3D{0.0012345678951, -2, 1e-12};
  writePar7Residuals(calculation, rows);
  EXPECT_EQ(rows[0].cells[kColResX], "0.001234568");
  EXPECT_EQ(rows[0].cells[kColResY], "-2.000000000");
  EXPECT_EQ(rows[0].cells[kColResZ], "0.000000000");
  for (std::size_t c = kColResX; c <= kColResZ; ++c)
    EXPECT_EQ(rows[1].cells[c], "") << "column " << c << ": no residual of an earlier run stays";
}

TEST(Par7PointCells, RowsLeftOutAreNamedByIdAndRowInBothLanguages) {
  std::vector<Par7PointRow> rows(4);
  rows[1].cells[kColId] = "BJ02";
  rows[3].cells[kColId] = "BJ04";
  Par7Calculation calculation;
  EXPECT_EQ(par7LeftOutMessage(calculation, rows), "") << "none left out";
  // These are indexes from 0, while the message counts rows from 1: index 1 is "row 2" and index 3
  // is "row 4".
  calculation.unusable = {1, 3};
  EXPECT_EQ(par7LeftOutMessage(calculation, rows),
            "Left out of the calculation, as their coordinates cannot be converted in their "
            "coordinate system: BJ02 (row 2), BJ04 (row 4).\n\n"
            "以下点的坐标无法在其坐标系中转换，未参加解算：BJ02（第2行）、BJ04（第4行）。");
}

TEST(Par7PointCells, RefusalMessagesInBothLanguages) {
  EXPECT_STREQ(
      par7CalculationMessage(Par7CalculationStatus::tooFewPoints),
      "Points less 3 ,Please append more points.\n点数少于3个点，无法解算，请继续加入点。");
  EXPECT_STREQ(par7CalculationMessage(Par7CalculationStatus::tooFewPositions),
               "[2]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算");
  for (const auto status :
       {Par7CalculationStatus::illConditioned, Par7CalculationStatus::notFinite})
    EXPECT_STREQ(par7CalculationMessage(status),
                 par7CalculationMessage(Par7CalculationStatus::tooFewPositions))
        << "no parameters from these points: the invalid-points text";
  // A solved calculation has no text but a null pointer, so a caller has to test for it before
  // showing the result.
  EXPECT_EQ(par7CalculationMessage(Par7CalculationStatus::solved), nullptr);
}

TEST(Par7PointCells, SaveWritesPlainLinesThatLoadBack) {
  TempDir dir;
  std::vector<Par7PointRow> rows = par7Rows(
      std::vector<Par7ControlPoint>{point("P1", {500000, 3300000, 10}, {500100, 3300050, 12}),
                                    point("P2", {500200, 3300100, 11}, {500300, 3300150, 13})});
  // Copied before the residual and the third row are added, since this is the state that a reload
  // has to bring back.
  const std::vector<Par7PointRow> loaded = rows;
  rows[0].cells[kColResX] = "0.001000000";  // residuals are not saved
  // P3 keeps its other five coordinates, which shows that an empty source x alone is enough to
  // keep a row out of the file.
  Par7PointRow noSrcX = rows[1];
  noSrcX.cells[kColId] = "P3";
  noSrcX.cells[kColSrcX] = "";
  rows.push_back(noSrcX);

  const std::string path = dir.file("saved.txt");
  ASSERT_EQ(savePar7Rows(path, rows), Par7SaveResult::written);
  // Each of the seven saved cells is followed by a blank and a tab, the last one included, and the
  // line break comes after that.
  EXPECT_EQ(readFile(path),
            "P1 \t500000.0000000000 \t3300000.0000000000 \t10.000000 \t500100.0000000000 \t"
            "3300050.0000000000 \t12.000000 \t\n"
            "P2 \t500200.0000000000 \t3300100.0000000000 \t11.000000 \t500300.0000000000 \t"
            "3300150.0000000000 \t13.000000 \t\n");
  const auto again = loadPar7ControlPoints(path);
  ASSERT_TRUE(again);
  const std::vector<Par7PointRow> reloaded = par7Rows(again->points);
  ASSERT_EQ(reloaded.size(), 2u);
  for (std::size_t r = 0; r < 2; ++r) EXPECT_EQ(reloaded[r].cells, loaded[r].cells) << "row " << r;
}

TEST(Par7PointCells, SaveOfAnEmptyListOrToABadPath) {
  TempDir dir;
  const std::string path = dir.file("none.txt");
  EXPECT_EQ(savePar7Rows(path, {}), Par7SaveResult::nothingToSave);
  // The path is new in this folder, so a stream that cannot open it proves that no empty file was
  // left behind.
  EXPECT_FALSE(std::ifstream(path).good());
  Par7PointRow row;
  row.cells = {"P1", "1", "2", "3", "4", "5", "6", "", "", ""};
  // The row has a source x and could be saved; the failure comes from the parent folders, which
  // were not created.
  EXPECT_EQ(savePar7Rows(dir.file("no/folder/p.txt"), {row}), Par7SaveResult::failed);
}

}  // namespace
