// The height calculator's control-point file and its default spacing.
#include "height/HeightPointFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/TempDir.h"

using namespace qageocvt;
using test::TempDir;
using test::writeFile;

namespace {

// Writes the text to one fixed name in the test's folder and reads it back. A second call with the
// same folder therefore replaces the first file, while a result already returned keeps its own
// points.
std::optional<HeightPointFile> readText(const TempDir& dir, const std::string& text) {
  const std::string path = dir.file("points.ctl");
  writeFile(path, text);
  return readHeightPointFile(path.c_str());
}

TEST(HeightPointFile, DefaultSpacingRule) {
  struct Case {
    double extentX, extentY;
    double want;  // hand calculation of the rule
  };
  // The smaller extent divided by 30 decides, so a long second side changes nothing: 1000 x 45
  // gives 45 / 30 = 1.5. From 1 upwards the quotient is cut to whole units, below 1 to steps of
  // 0.00001, and the result is never under 0.0001.
  const Case cases[] = {
      {1000, 1000, 33},         // 33.33 cut to whole units
      {1000, 45, 1},            // min(33.3, 1.5) = 1.5 -> 1
      {30, 30, 1},              // exactly 1 is cut to 0.00001 steps: 1
      {0.3, 0.9, 0.01},         // 0.01
      {0.0123456, 1, 0.00041},  // 0.00041152 -> 0.00041
      {0.003, 0.003, 0.0001},   // 0.0001
      {0.00299, 5, 0.0001},     // 0.0000996 -> 0.00009 -> at least 0.0001
      {0, 0, 0.0001},           // one point
  };
  for (const Case& c : cases) {
    // Two opposite corners away from the origin, so that only the differences can matter. The
    // tolerance is far below one 0.00001 step, so a cut to the wrong step fails.
    PlaneExtent extent;
    extent.add(500, 3000);
    extent.add(500 + c.extentX, 3000 + c.extentY);
    EXPECT_NEAR(defaultGridSpacing(extent), c.want, 1e-12) << c.extentX << " x " << c.extentY;
  }
  // No points: the minima start above the maxima.
  EXPECT_EQ(defaultGridSpacing(PlaneExtent{}), 0.0001);
  // A NaN bound must end at the smallest spacing too, not pass through as a NaN spacing.
  EXPECT_EQ(defaultGridSpacing(PlaneExtent{std::nan(""), 1, 0, 1}), 0.0001);
}

TEST(HeightPointFile, PlainFileOfTwoPoints) {
  TempDir dir;
  const auto file = readText(dir, "p1 500000 3000000 45.5 40.25\np2 501000 3001000 46 41\n");
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->recognised);
  ASSERT_EQ(file->points.size(), 2u);
  const HeightControlPoint& p1 = file->points[0];
  EXPECT_EQ(p1.id, "p1");
  EXPECT_EQ(p1.grdX, 500000);
  EXPECT_EQ(p1.grdY, 3000000);
  EXPECT_EQ(p1.grdZ, 45.5);
  EXPECT_EQ(p1.altZ, 40.25);
  EXPECT_TRUE(p1.hasGrdX);
  EXPECT_EQ(file->points[1].grdX, 501000);
  EXPECT_EQ(file->spacing, 33.0) << "1000 / 30 cut to whole units";
}

TEST(HeightPointFile, FormsAndDamagedLines) {
  TempDir dir;
  // Five well-formed fields in over 260 characters: only the length can make the reader drop this
  // line.
  const std::string longLine = "long " + std::string(260, '1') + " 2 3 4\n";
  struct Case {
    const char* name;
    std::string text;
    bool recognised;
    std::vector<std::string> names;
    std::vector<long> overlong;  // line numbers
  };
  // A lone number on the first line announces how many lines to take, and unusable lines use up
  // that count: with 2 announced, "not a point" and "a" are taken and "b" is never reached.
  // Without a count the first line must itself be a point, or the file is not recognised.
  const Case cases[] = {
      {"counted", "2\na 1 2 3 4\nb 5 6 7 8\n", true, {"a", "b"}},
      {"counted, announces 3, holds 2", "3\na 1 2 3 4\nb 5 6 7 8\n", true, {"a", "b"}},
      {"counted, announces 1 of 2", "1\na 1 2 3 4\nb 5 6 7 8\n", true, {"a"}},
      {"counted, bad line counts", "2\nnot a point\na 1 2 3 4\nb 5 6 7 8\n", true, {"a"}},
      {"counted, negative", "-4\na 1 2 3 4\n", true, {}},
      {"counted, huge count", "99999999999999999999\na 1 2 3 4\n", true, {"a"}},
      {"last line without break", "a 1 2 3 4\nb 5 6 7 8", true, {"a", "b"}},
      {"CRLF and tabs", "a\t1\t2\t3\t4\r\nb 5 6 7 8 \t\r\n", true, {"a", "b"}},
      {"plain, bad line skipped", "a 1 2 3 4\nb 5 x 7 8\nc 1 2 3\nd 5 6 7 8\n", true, {"a", "d"}},
      {"first line text", "Control points of 2024\na 1 2 3 4\n", false, {}},
      {"empty file", "", false, {}},
      {"long line skipped", "a 1 2 3 4\n" + longLine + "b 5 6 7 8\n", true, {"a", "b"}, {2}},
      {"long line counts in counted form",
       "2\n" + longLine + "a 1 2 3 4\nb 5 6 7 8\n",
       true,
       {"a"},
       {2}},
      {"long first line", longLine + "a 1 2 3 4\n", false, {}},
  };
  for (const Case& c : cases) {
    const auto file = readText(dir, c.text);
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(file->recognised, c.recognised) << c.name;
    std::vector<std::string> names;
    for (const HeightControlPoint& p : file->points) names.push_back(p.id);
    EXPECT_EQ(names, c.names) << c.name;
    // Cases that give no list expect an empty one, so this also checks that ordinary bad lines are
    // not reported as overlong.
    EXPECT_EQ(file->overlongLines, c.overlong) << c.name;
  }
}

TEST(HeightPointFile, UnrecognisedFileGivesTheSmallestSpacing) {
  TempDir dir;
  const auto file = readText(dir, "GrdX GrdY GrdZ AltZ\n");
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->recognised);
  EXPECT_TRUE(file->points.empty());
  EXPECT_EQ(file->spacing, 0.0001);
  // This file is recognised, yet its extents of 0.003 / 30 also lead to the smallest spacing.
  const auto close = readText(dir, "a 10 20 0 0\nb 10.003 20.003 0 0\n");
  EXPECT_EQ(close->spacing, 0.0001);
}

TEST(HeightPointFile, MissingFileIsNotRead) {
  TempDir dir;
  // An empty result means the file could not be read; a readable file without points still returns
  // a value.
  EXPECT_FALSE(readHeightPointFile(dir.file("absent.ctl").c_str()));
  EXPECT_FALSE(readHeightPointFile(nullptr));
}

}  // namespace
