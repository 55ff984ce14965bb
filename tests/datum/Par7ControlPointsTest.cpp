/*
 * Checks the reader for control point text files by writing small files and comparing what comes
 * back. The text passes through load into a temporary file and then into loadPar7ControlPoints,
 * which returns an empty optional when it refuses the file. Accepted files are compared by value
 * in the first test and mostly as a list of IDs afterwards, so order and skipped rows show up
 * together. A last test feeds random bytes and asks only that the accepted points are well formed.
 */
#include "datum/Par7ControlPoints.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/TempDir.h"

using namespace qageocvt;
using test::TempDir;
using test::writeFile;

namespace {

std::vector<std::string> ids(const Par7ControlPointFile& file) {
  std::vector<std::string> out;
  for (const Par7ControlPoint& p : file.points) out.push_back(p.id);
  return out;
}

// Each call writes to the same name in dir, so a later call replaces the earlier text. The result
// holds its own points, and an empty optional means the file was refused.
std::optional<Par7ControlPointFile> load(const TempDir& dir, const std::string& text) {
  const std::string path = dir.file("points.txt");
  writeFile(path, text);
  return loadPar7ControlPoints(path);
}

TEST(Par7ControlPoints, PlainFileValues) {
  TempDir dir;
  const auto file = load(dir,
                         "P1 500000 3300000 10 500100 3300050 12\n"
                         "P2\t500200.5\t3300100.25\t11.5\t500300\t3300150\t13\n");
  ASSERT_TRUE(file);
  ASSERT_EQ(file->points.size(), 2u);
  struct Case {
    const char* name;
    double got, expected;  // the numbers as written in the file
  };
  const Par7ControlPoint& p1 = file->points[0];
  const Par7ControlPoint& p2 = file->points[1];
  const Case cases[] = {
      {"P1 srcX", p1.source.x, 500000},
      {"P1 srcY", p1.source.y, 3300000},
      {"P1 srcZ", p1.source.z, 10},
      {"P1 desX", p1.destination.x, 500100},
      {"P1 desY", p1.destination.y, 3300050},
      {"P1 desZ", p1.destination.z, 12},
      {"P2 srcY (tabs)", p2.source.y, 3300100.25},
      {"P2 srcZ", p2.source.z, 11.5},
  };
  // Exact comparison works here because whole numbers and fractions such as .5 and .25 have exact
  // binary forms, so parsing them leaves no rounding.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
  EXPECT_TRUE(p1.complete()) << "a point read from a file has all six values";
}

TEST(Par7ControlPoints, FileForms) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> ids;  // rows expected, by hand from the line rules
  };
  const std::string p1 = "P1 1 2 3 4 5 6\n", p2 = "P2 1 2 3 4 5 6\n", p3 = "P3 1 2 3 4 5 6\n";
  // A first line with a single number is a count of lines to read, not of points to find: with 3,
  // the bad line uses up one, P1 and P2 the other two, and P3 is not reached. Without a count,
  // rows are read to the end of the file. A cell counts as numeric if it starts with a number, so
  // 6e reads as 6 and keeps P8, while x drops P9.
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
    const auto file = load(dir, c.text);
    // An empty list is still a loaded file, as with a count of 0, and differs from a refusal.
    // Dereferencing a refused result would be undefined, hence the ASSERT.
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(ids(*file), c.ids) << c.name;
  }
}

TEST(Par7ControlPoints, UnusableFirstLinesLeaveTheListAsItIs) {
  TempDir dir;
  // The first line alone decides: the second text has a good row after its three-field header and
  // is still refused. A blank line is skipped between points but refuses the file when it comes
  // first.
  for (const std::string text : {"", "ID srcX srcY\nP1 1 2 3 4 5 6\n", "# points\n", "\n"}) {
    EXPECT_FALSE(load(dir, text)) << '"' << text << '"';
  }
  EXPECT_FALSE(loadPar7ControlPoints(dir.file("absent.txt")));
  EXPECT_FALSE(loadPar7ControlPoints(dir.path())) << "a folder";
}

TEST(Par7ControlPoints, LinesOver255CharactersAreReadWhenOnlyBlanksFollow) {
  TempDir dir;
  // hand: a point line followed by blanks only reads as the point; one with text
  // beyond the 255th character is never cut (a cut number would be another
  // number), so it is left out and named.
  const std::string point = "P2 1 2 3 4 5 6";
  struct Case {
    const char* name;
    std::string line;  // the second line of the file
    bool read;
  };
  const Case cases[] = {
      {"290 blanks after the point", point + std::string(290, ' '), true},
      {"tabs and a CR after the point", point + std::string(260, '\t') + "\r", true},
      {"exactly 255 characters", point + std::string(255 - point.size(), ' '), true},
      {"a number across the 255th character", std::string(250, ' ') + "P2 1 2 3 4 5 678", false},
      {"a comment beyond the 255th character", point + std::string(250, ' ') + "# note", false},
      {"100000 characters of text", std::string(100000, 'x'), false},
  };
  for (const Case& c : cases) {
    const auto file = load(dir, "P1 1 2 3 4 5 6\n" + c.line + "\nP3 7 8 9 10 11 12\n");
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(ids(*file), c.read ? (std::vector<std::string>{"P1", "P2", "P3"})
                                 : (std::vector<std::string>{"P1", "P3"}))
        << c.name;
    EXPECT_EQ(file->overlongLines, c.read ? std::vector<long>{} : std::vector<long>{2}) << c.name;
  }
}

// Random bytes, line ends and digits: every file either loads (points with an
// ID and six finite or non-finite numbers) or is refused, never a crash.
TEST(Par7ControlPoints, RandomFilesLoadOrAreRefused) {
  TempDir dir;
  // The fixed seed repeats the same 300 texts on each run, so the round number in a failure
  // message is enough to find the text again.
  std::mt19937 random(2024);
  const std::string alphabet = "0123456789 \t\n\r.-+eE[]xP#";
  for (int round = 0; round < 300; ++round) {
    std::string text(random() % 2000, ' ');
    // About a quarter of the characters are arbitrary bytes, zero included. The rest come from
    // digits, separators and signs, which gives the parser lines that come close to real rows.
    for (char& c : text)
      c = random() % 4 == 0 ? static_cast<char>(random() % 256)
                            : alphabet[random() % alphabet.size()];
    const auto file = load(dir, text);
    if (!file) continue;
    for (const Par7ControlPoint& p : file->points) {
      EXPECT_FALSE(p.id.empty()) << "round " << round;
      EXPECT_EQ(p.id.find_first_of(" \t\n"), std::string::npos) << "round " << round;
      EXPECT_TRUE(p.complete()) << "round " << round;
    }
  }
}

}  // namespace
