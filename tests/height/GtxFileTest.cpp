// GTX files: the big-endian layout byte for byte, nodes without value, and the
// writing through a file replacement.
#include "height/GtxFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

namespace {

std::string hexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(GtxFile, HeaderAndValuesAreBigEndianRowsFromTheSouth) {
  // 3 x 2 nodes from (115, 39); in the second row 9998 (the GeoID file's no-value
  // mark) and -1000.5 (beyond the 1000 m a geoid can reach) have no value, 1000
  // keeps its value.
  const std::vector<float> values = {1.0f, 2.0f, -5.5f, 9998.0f, 1000.0f, -1000.5f};
  const qageocvt::GridView grid{115.0, 39.0, 0.5, 0.25, 3, 2, values};
  // Expected bytes: Python struct.pack('>d' / '>i' / '>f', ...).
  const std::string expected =
      "4043800000000000"  // lat0 39
      "405cc00000000000"  // lon0 115
      "3fd0000000000000"  // dLat 0.25
      "3fe0000000000000"  // dLon 0.5
      "00000002"          // rows
      "00000003"          // columns
      "3f800000"
      "40000000"
      "c0b00000"  // row 0 (south): 1, 2, -5.5
      "c2b1c711"
      "447a0000"
      "c2b1c711";  // row 1: no value (-88.8888), 1000, no value
  EXPECT_EQ(hexOf(qageocvt::encodeGtx(grid)), expected);
}

TEST(GtxFile, NodesThatAreNotFiniteHaveNoValue) {
  const std::vector<float> values = {NAN, INFINITY, 1e6f, -1.0f};
  const qageocvt::GridView grid{100.0, 30.0, 1.0, 1.0, 2, 2, values};
  const std::string bytes = qageocvt::encodeGtx(grid);
  ASSERT_EQ(bytes.size(), 40u + 4 * 4);
  // hand: NaN, infinity and 1e6 (above 9998) have no value; -1 is bf800000.
  EXPECT_EQ(hexOf(bytes.substr(40)), "c2b1c711c2b1c711c2b1c711bf800000");
}

TEST(GtxFile, WritesTheEncodingAndReplacesAnOldFile) {
  TempDir dir;
  const std::string path = dir.file("grid.gtx");
  writeFile(path, "an older, longer file that must disappear entirely");
  const std::vector<float> values = {0.5f, 1.5f, 2.5f, 3.5f};
  const qageocvt::GridView grid{116.0, 39.5, 0.1, 0.2, 2, 2, values};
  ASSERT_EQ(qageocvt::writeGtxFile(path, grid), 0);
  EXPECT_EQ(readFile(path), qageocvt::encodeGtx(grid));
}

TEST(GtxFile, RefusesAGridWhoseValuesDoNotMatchItsCounts) {
  TempDir dir;
  const std::string path = dir.file("grid.gtx");
  const std::vector<float> values = {0.5f, 1.5f, 2.5f};
  struct Case {
    const char* what;
    int nLon, nLat;
  } cases[] = {{"one value short", 2, 2}, {"one value over", 1, 2}, {"negative count", -3, -1}};
  for (const Case& c : cases) {
    const qageocvt::GridView grid{116.0, 39.5, 0.1, 0.2, c.nLon, c.nLat, values};
    EXPECT_EQ(qageocvt::writeGtxFile(path, grid), EINVAL) << c.what;
    EXPECT_EQ(readFile(path), "") << c.what << ": nothing may be written";
  }
}

TEST(GtxFile, ReportsAFolderThatDoesNotExist) {
  TempDir dir;
  const std::vector<float> values = {0.5f};
  const qageocvt::GridView grid{116.0, 39.5, 0.1, 0.2, 1, 1, values};
  EXPECT_EQ(qageocvt::writeGtxFile(dir.file("missing/grid.gtx"), grid), ENOENT);
}

}  // namespace
