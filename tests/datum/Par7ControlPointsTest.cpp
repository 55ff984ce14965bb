#include "datum/Par7ControlPoints.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/TempDir.h"

using namespace qageocvt;
using test::readFile;
using test::TempDir;
using test::writeFile;

namespace {

std::vector<std::string> ids(const std::vector<Par7PointRow>& rows) {
  std::vector<std::string> out;
  for (const Par7PointRow& row : rows) out.push_back(row.cells[kColId]);
  return out;
}

std::optional<std::vector<Par7PointRow>> load(const TempDir& dir, const std::string& text) {
  const std::string path = dir.file("points.txt");
  writeFile(path, text);
  return loadPar7ControlPoints(path);
}

TEST(Par7ControlPoints, PlainFileCellFormats) {
  TempDir dir;
  const auto rows = load(dir,
                         "P1 500000 3300000 10 500100 3300050 12\n"
                         "P2\t500200.5\t3300100.25\t11.5\t500300\t3300150\t13\n"
                         "P3 1 2 3 4 5 6\n");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 3u);
  // Expected texts: "%.10lf" for x and y, "%.6lf" for heights, residuals empty.
  const Par7PointRow& first = (*rows)[0];
  const char* expected[] = {"P1",
                            "500000.0000000000",
                            "3300000.0000000000",
                            "10.000000",
                            "500100.0000000000",
                            "3300050.0000000000",
                            "12.000000",
                            "",
                            "",
                            ""};
  for (std::size_t c = 0; c < kPar7ColumnCount; ++c)
    EXPECT_EQ(first.cells[c], expected[c]) << "column " << c;
  EXPECT_EQ((*rows)[1].cells[kColSrcY], "3300100.2500000000");
  EXPECT_EQ((*rows)[1].cells[kColSrcZ], "11.500000");
}

TEST(Par7ControlPoints, FileForms) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> ids;  // rows expected, by hand from the line rules
  };
  const std::string p1 = "P1 1 2 3 4 5 6\n", p2 = "P2 1 2 3 4 5 6\n", p3 = "P3 1 2 3 4 5 6\n";
  const Case cases[] = {
      {"counted, fewer lines than the count", "5\n" + p1 + p2 + p3, {"P1", "P2", "P3"}},
      {"counted, count reached first", "2\n" + p1 + p2 + p3, {"P1", "P2"}},
      {"counted, a skipped line still counts", "3\nbad line\n" + p1 + p2 + p3, {"P1", "P2"}},
      {"counted, zero", "0\n" + p1, {}},
      {"counted, negative", "-4\n" + p1, {}},
      {"counted, larger than int", "99999999999999999999\n" + p1 + p2, {"P1", "P2"}},
      {"plain, last line without a line end", p1 + p2 + "P3 1 2 3 4 5 6", {"P1", "P2", "P3"}},
      {"plain, CRLF", "P1 1 2 3 4 5 6\r\nP2 1 2 3 4 5 6\r\n", {"P1", "P2"}},
      {"plain, first line of four fields clears the list", "A 1 2 3\n" + p2, {"P2"}},
      {"plain, missing fields skipped", p1 + "P9 1 2 3 4 5\n" + p2, {"P1", "P2"}},
      {"plain, non-numeric cells skipped",
       p1 + "P9 1 2 x 4 5 6\nP8 1 2 3 4 5 6e\n" + p2,
       {"P1", "P8", "P2"}},
      {"plain, blank lines skipped", p1 + "\n   \n" + p2, {"P1", "P2"}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const auto rows = load(dir, c.text);
    ASSERT_TRUE(rows) << c.name;
    EXPECT_EQ(ids(*rows), c.ids) << c.name;
  }
}

TEST(Par7ControlPoints, UnusableFirstLinesLeaveTheListAsItIs) {
  TempDir dir;
  for (const std::string text : {"", "ID srcX srcY\nP1 1 2 3 4 5 6\n", "# points\n", "\n"}) {
    EXPECT_FALSE(load(dir, text)) << '"' << text << '"';
  }
  EXPECT_FALSE(loadPar7ControlPoints(dir.file("absent.txt")));
  EXPECT_FALSE(loadPar7ControlPoints(dir.path())) << "a folder";
}

TEST(Par7ControlPoints, LongLinesAreReadInPiecesOf255Characters) {
  TempDir dir;
  // One 300-character line: its first 255 characters hold P1, the rest P2.
  std::string first = "P1 1 2 3 4 5 6";
  first.resize(255, ' ');
  const std::string line = first + "P2 7 8 9 10 11 12\n";
  const auto rows = load(dir, line + "P3 1 2 3 4 5 6\n");
  ASSERT_TRUE(rows);
  EXPECT_EQ(ids(*rows), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ((*rows)[1].cells[kColDesZ], "12.000000");

  // A point whose fields straddle the 255th character loses its tail: both pieces
  // are skipped.
  std::string straddle(250, ' ');
  straddle += "P4 1 2 3 4 5 6\n";
  const auto cut = load(dir, "P0 1 2 3 4 5 6\n" + straddle);
  ASSERT_TRUE(cut);
  EXPECT_EQ(ids(*cut), std::vector<std::string>{"P0"});

  // Very long garbage lines and a 100 kB single line are read without harm.
  const auto garbage = load(dir, "P0 1 2 3 4 5 6\n" + std::string(100000, 'x') + "\n");
  ASSERT_TRUE(garbage);
  EXPECT_EQ(ids(*garbage), std::vector<std::string>{"P0"});
}

// Random bytes, line ends and digits: every file either loads (rows of seven
// cells whose numbers were formatted by the reader) or is refused.
TEST(Par7ControlPoints, RandomFilesLoadOrAreRefused) {
  TempDir dir;
  std::mt19937 random(2024);
  const std::string alphabet = "0123456789 \t\n\r.-+eE[]xP#";
  for (int round = 0; round < 300; ++round) {
    std::string text(random() % 2000, ' ');
    for (char& c : text)
      c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                            : alphabet[random() % alphabet.size()];
    const auto rows = load(dir, text);
    if (!rows) continue;
    for (const Par7PointRow& row : *rows) {
      EXPECT_FALSE(row.cells[kColId].empty()) << "round " << round;
      for (std::size_t c = kColSrcX; c <= kColDesZ; ++c)
        EXPECT_NE(row.cells[c].find('.'), std::string::npos)
            << "round " << round << " cell " << row.cells[c];
      EXPECT_TRUE(row.cells[kColResX].empty());
    }
  }
}

TEST(Par7ControlPoints, SaveWritesPlainLinesAndLoadsBack) {
  TempDir dir;
  const auto rows = load(dir,
                         "P1 500000 3300000 10 500100 3300050 12\n"
                         "P2 500200 3300100 11 500300 3300150 13\n");
  ASSERT_TRUE(rows);
  std::vector<Par7PointRow> list = *rows;
  list[0].cells[kColResX] = "0.001000000";  // residuals are not saved
  Par7PointRow noSrcX = list[1];
  noSrcX.cells[kColId] = "P3";
  noSrcX.cells[kColSrcX] = "";
  list.push_back(noSrcX);

  const std::string path = dir.file("saved.txt");
  ASSERT_EQ(savePar7ControlPoints(path, list), Par7SaveResult::written);
  EXPECT_EQ(readFile(path),
            "P1 \t500000.0000000000 \t3300000.0000000000 \t10.000000 \t500100.0000000000 \t"
            "3300050.0000000000 \t12.000000 \t\n"
            "P2 \t500200.0000000000 \t3300100.0000000000 \t11.000000 \t500300.0000000000 \t"
            "3300150.0000000000 \t13.000000 \t\n");
  const auto again = loadPar7ControlPoints(path);
  ASSERT_TRUE(again);
  ASSERT_EQ(again->size(), 2u);
  for (std::size_t r = 0; r < 2; ++r)
    for (std::size_t c = 0; c < kPar7ColumnCount; ++c)
      EXPECT_EQ((*again)[r].cells[c], (*rows)[r].cells[c]) << "row " << r << " column " << c;
}

TEST(Par7ControlPoints, SaveOfAnEmptyListOrToABadPath) {
  TempDir dir;
  const std::string path = dir.file("none.txt");
  EXPECT_EQ(savePar7ControlPoints(path, {}), Par7SaveResult::nothingToSave);
  EXPECT_FALSE(std::ifstream(path).good());
  Par7PointRow row;
  row.cells = {"P1", "1", "2", "3", "4", "5", "6", "", "", ""};
  EXPECT_EQ(savePar7ControlPoints(dir.file("no/folder/p.txt"), {row}), Par7SaveResult::failed);
}

}  // namespace
