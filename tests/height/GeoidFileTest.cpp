// GeoID files: the byte layout, the round trip and hostile files.
#include <qageocvt/QaAltCvt.h>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/SaveTargets.h"
#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

namespace {

// The reload test compares products with this factor exactly, so it has to keep all its digits.
constexpr double kRadToDeg = 57.29577951308232;

std::string hexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // Reading each byte as unsigned keeps values from 128 up from becoming negative indices into the
  // digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Little-endian header built by hand for hostile files.
std::string header(double lat0, double lon0, double dLat, double dLon, std::int32_t nLat,
                   std::int32_t nLon) {
  std::string out;
  // Appends the raw bytes of whatever type it is given, so the argument's type decides the field
  // width. The counts must stay 32 bit integers for the header to come out right.
  auto put = [&out](auto v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.append(b, sizeof v);
  };
  // The raw copy matches the file's byte order only on a little-endian machine, so the build stops
  // on others.
  static_assert(std::endian::native == std::endian::little);
  put(lat0);
  put(lon0);
  put(dLat);
  put(dLon);
  put(nLat);
  put(nLon);
  // This word completes the header at 4 * 8 + 3 * 4 = 44 bytes, the offset at which the values
  // start.
  put(std::int32_t{0});
  return out;
}

std::string floats(std::vector<float> values) {
  std::string out(values.size() * 4, '\0');
  std::memcpy(out.data(), values.data(), out.size());
  return out;
}

// A full copy of an object's grid. It owns its values, so a state taken before a load can still be
// compared after the object has replaced its array.
struct Snapshot {
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  std::vector<float> values;
};

Snapshot snapshot(CQaAltCvt& cvt) {
  Snapshot s;
  float* v = nullptr;
  cvt.Get_Cvt_Par(&s.lon0, &s.lat0, &s.dLon, &s.dLat, &s.nLon, &s.nLat, &v);
  // Without an array the list stays empty while the counts are still reported, which lets a test
  // tell an empty grid from a lost one.
  if (v) s.values.assign(v, v + s.nLon * s.nLat);
  return s;
}

// The counts and the spacings differ between the axes, so a swap of longitude and latitude shows.
// The origin is outside the radian window and stays as given.
CQaAltCvt threeByTwo() {
  std::vector<float> values = {1, 2, 3, 4, 5, 6};
  CQaAltCvt cvt;
  cvt.Set_Cvt_Par(100.0, 30.0, 0.5, 0.25, 3, 2, values.data());
  return cvt;
}

// The size is 44 bytes of header, 6 * 4 of values and 4 of closing word. The file puts latitude
// before longitude, the reverse of the argument order of Set_Cvt_Par.
TEST(GeoidFile, SavesTheSeventyTwoByteLayout) {
  TempDir dir;
  CQaAltCvt cvt = threeByTwo();
  const std::string path = dir.file("grid.bin");
  ASSERT_EQ(cvt.Save2File(path.c_str()), 1);
  EXPECT_STREQ(cvt.GetFilePN(), path.c_str());
  // By hand: IEEE 754 little-endian of 30.0, 100.0, 0.25, 0.5; ints 2 and 3; zero
  // word; floats 1 to 6; zero word.
  const std::string want =
      "0000000000003e40"
      "0000000000005940"
      "000000000000d03f"
      "000000000000e03f"
      "02000000"
      "03000000"
      "00000000"
      "0000803f"
      "00000040"
      "00004040"
      "00008040"
      "0000a040"
      "0000c040"
      "00000000";
  const std::string bytes = readFile(path);
  EXPECT_EQ(bytes.size(), 72u);
  EXPECT_EQ(hexOf(bytes), want);
}

// The format does not depend on the extension. Each round loads into a fresh object, so nothing
// left from the saving one can hide a field that was not read.
TEST(GeoidFile, RoundTripUnderAnyName) {
  TempDir dir;
  CQaAltCvt cvt = threeByTwo();
  const Snapshot saved = snapshot(cvt);
  for (const char* name : {"g.grd", "g.bin", "g.anything", "noextension"}) {
    const std::string path = dir.file(name);
    ASSERT_EQ(cvt.Save2File(path.c_str()), 1) << name;
    CQaAltCvt loaded;
    ASSERT_EQ(loaded.Load4File(path.c_str()), 1) << name;
    EXPECT_STREQ(loaded.GetFilePN(), path.c_str()) << name;
    const Snapshot s = snapshot(loaded);
    EXPECT_EQ(s.lon0, saved.lon0) << name;
    EXPECT_EQ(s.lat0, saved.lat0) << name;
    EXPECT_EQ(s.dLon, saved.dLon) << name;
    EXPECT_EQ(s.dLat, saved.dLat) << name;
    EXPECT_EQ(s.nLon, 3) << name;
    EXPECT_EQ(s.nLat, 2) << name;
    EXPECT_EQ(s.values, saved.values) << name;
  }
}

// The file does not record a unit, so the origin rule runs again on loading. 0.01 radians is held
// and saved as about 0.573 degrees, which is still inside the radian window and becomes about
// 32.83. Such a grid does not survive a round trip.
TEST(GeoidFile, GridNearTheOriginIsConvertedAgainWhenLoaded) {
  TempDir dir;
  std::vector<float> values(4, 2.0f);
  CQaAltCvt cvt;
  cvt.Set_Cvt_Par(0.01, 0.02, 0.001, 0.001, 2, 2, values.data());  // radians
  const Snapshot held = snapshot(cvt);
  ASSERT_NEAR(held.lon0, 0.01 * kRadToDeg, 1e-15);
  const std::string path = dir.file("origin.grd");
  ASSERT_EQ(cvt.Save2File(path.c_str()), 1);
  CQaAltCvt loaded;
  ASSERT_EQ(loaded.Load4File(path.c_str()), 1);
  const Snapshot s = snapshot(loaded);
  EXPECT_EQ(s.lon0, held.lon0 * kRadToDeg);
  EXPECT_EQ(s.lat0, held.lat0 * kRadToDeg);
  EXPECT_EQ(s.dLon, held.dLon * kRadToDeg);
}

// Two by two values need 44 + 16 = 60 bytes, and whatever follows is not looked at. The centre
// query gives (1 + 2 + 3 + 4) / 4 = 2.5.
TEST(GeoidFile, LongerFileLoadsAndIgnoresTheRest) {
  TempDir dir;
  const std::string path = dir.file("long.grd");
  writeFile(path, header(30, 100, 1, 1, 2, 2) + floats({1, 2, 3, 4}) +
                      std::string("trailing bytes that mean nothing"));
  CQaAltCvt cvt;
  ASSERT_EQ(cvt.Load4File(path.c_str()), 1);
  const Snapshot s = snapshot(cvt);
  EXPECT_EQ(s.values, (std::vector<float>{1, 2, 3, 4}));
  EXPECT_NEAR(cvt.Get_Alt2Geo(100.5, 30.5), 2.5, 1e-6);
}

// The closing zero word is written on saving but not demanded on loading: 44 + 8 = 52 bytes are
// enough for two values.
TEST(GeoidFile, ExactlyTheNeededBytesWithoutTrailerLoads) {
  TempDir dir;
  const std::string path = dir.file("notrailer.grd");
  writeFile(path, header(30, 100, 1, 1, 1, 2) + floats({7, 9}));
  CQaAltCvt cvt;
  ASSERT_EQ(cvt.Load4File(path.c_str()), 1);
  EXPECT_EQ(snapshot(cvt).values, (std::vector<float>{7, 9}));
}

// An answer of 1 means the file could be opened, not that its grid was taken. The stored path
// moves to the new file even when the old grid stays, so neither tells a caller that the values
// changed.
TEST(GeoidFile, HostileFilesKeepTheGridAndAnswerOne) {
  TempDir dir;
  const std::string full = header(30, 100, 1, 1, 2, 2) + floats({1, 2, 3, 4});
  struct Case {
    std::string name;
    std::string contents;
  };
  std::vector<Case> cases;
  // Covers every length from an empty file to one byte less than a full header.
  for (std::size_t n = 0; n < 44; ++n)
    cases.push_back({"short file of " + std::to_string(n), full.substr(0, n)});
  // Holds three of the four promised values; a partly filled grid is not accepted.
  cases.push_back({"one value missing", full.substr(0, 44 + 12)});
  cases.push_back({"negative nLat", header(30, 100, 1, 1, -2, 2) + floats({1, 2, 3, 4})});
  cases.push_back({"negative nLon", header(30, 100, 1, 1, 2, -2) + floats({1, 2, 3, 4})});
  cases.push_back(
      {"both negative (positive product)", header(30, 100, 1, 1, -2, -2) + floats({1, 2, 3, 4})});
  // 65536 * 65537 wraps to 65536 in 32 bits: the file holds that many values.
  cases.push_back({"product overflowing 32 bits",
                   header(30, 100, 1, 1, 65536, 65537) + std::string(4 * 65536 + 4, '\0')});
  // 32768 * 32769 * 4 wraps to 131072 in 32 bits.
  cases.push_back({"byte count overflowing 32 bits",
                   header(30, 100, 1, 1, 32768, 32769) + std::string(131072 + 4, '\0')});
  // The counts promise about 4.6e18 values, so they have to be checked against the file's size
  // before any memory is requested.
  cases.push_back({"enormous header", header(30, 100, 1, 1, INT32_MAX, INT32_MAX) + floats({1})});
  cases.push_back({"minimum counts", header(30, 100, 1, 1, INT32_MIN, INT32_MIN)});

  for (const Case& c : cases) {
    const std::string path = dir.file("hostile.grd");
    writeFile(path, c.contents);
    // A fresh known grid in each round keeps one case from affecting the next.
    CQaAltCvt cvt = threeByTwo();
    const Snapshot before = snapshot(cvt);
    EXPECT_EQ(cvt.Load4File(path.c_str()), 1) << c.name;
    EXPECT_STREQ(cvt.GetFilePN(), path.c_str()) << c.name;
    const Snapshot after = snapshot(cvt);
    EXPECT_EQ(after.values, before.values) << c.name;
    EXPECT_EQ(after.lon0, before.lon0) << c.name;
    EXPECT_EQ(after.nLon, before.nLon) << c.name;
    EXPECT_EQ(after.nLat, before.nLat) << c.name;
  }
}

// Unlike a negative count, a zero count is accepted: the header alone is a complete file, and
// loading it replaces the old grid with an empty one. The counts are kept as read, here 0 and 5.
TEST(GeoidFile, HeaderWithZeroCountsGivesAnEmptyGrid) {
  TempDir dir;
  const std::string path = dir.file("empty.grd");
  writeFile(path, header(30, 100, 1, 1, 0, 5));
  CQaAltCvt cvt = threeByTwo();
  ASSERT_EQ(cvt.Load4File(path.c_str()), 1);
  const Snapshot s = snapshot(cvt);
  EXPECT_TRUE(s.values.empty());
  EXPECT_EQ(s.nLat, 0);
  EXPECT_EQ(s.nLon, 5);
  EXPECT_EQ(cvt.Get_Alt2Geo(100.5, 30.5), 0.0f);
}

TEST(GeoidFile, MissingOrUnusablePathsAnswerZeroAndKeepThePath) {
  TempDir dir;
  CQaAltCvt cvt = threeByTwo();
  const std::string kept = dir.file("kept.grd");
  ASSERT_EQ(cvt.Save2File(kept.c_str()), 1);
  // A name of 300 characters is longer than common file systems allow, so opening fails even
  // though the folder exists.
  const std::string longPath = dir.path() + "/" + std::string(300, 'x');
  for (const std::string& path : {dir.file("absent.grd"), dir.path(), longPath}) {
    EXPECT_EQ(cvt.Load4File(path.c_str()), 0) << path;
    // The path changes only when a file could be opened or saved, so it still names the last
    // success.
    EXPECT_STREQ(cvt.GetFilePN(), kept.c_str()) << path;
  }
  EXPECT_EQ(cvt.Load4File(nullptr), 0);
  EXPECT_EQ(snapshot(cvt).values, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST(GeoidFile, SavingAnEmptyGridCreatesNoFile) {
  TempDir dir;
  const std::string path = dir.file("none.grd");
  CQaAltCvt empty;
  EXPECT_EQ(empty.Save2File(path.c_str()), 0);
  CQaAltCvt zeroCount;
  std::vector<float> values(3, 1.0f);
  // An array is supplied, but a row count of 0 leaves nothing to save, so this counts as empty
  // just like the untouched object.
  zeroCount.Set_Cvt_Par(100, 30, 1, 1, 3, 0, values.data());
  EXPECT_EQ(zeroCount.Save2File(path.c_str()), 0);
  struct stat info {};
  // A failing stat shows that neither refused save left a file behind, not even an empty one.
  EXPECT_NE(::stat(path.c_str(), &info), 0);
  EXPECT_STREQ(empty.GetFilePN(), "");
}

TEST(GeoidFile, FailedSaveLeavesTheOldFileAndThePath) {
  TempDir dir;
  CQaAltCvt cvt = threeByTwo();
  const std::string path = dir.file("old.grd");
  ASSERT_EQ(cvt.Save2File(path.c_str()), 1);
  const std::string before = readFile(path);
  // The first target lies in a folder that does not exist, the second has too long a name. Neither
  // may change the path remembered from the earlier save.
  EXPECT_EQ(cvt.Save2File(dir.file("no/such/folder/g.grd").c_str()), 0);
  EXPECT_EQ(cvt.Save2File((dir.path() + "/" + std::string(300, 'y')).c_str()), 0);
  EXPECT_STREQ(cvt.GetFilePN(), path.c_str());
  // Replacing the file with a bigger grid goes through a new file: the old one is
  // complete until the new one is.
  std::vector<float> values(100, 3.0f);
  cvt.Set_Cvt_Par(100, 30, 1, 1, 10, 10, values.data());
  ASSERT_EQ(cvt.Save2File(path.c_str()), 1);
  // A saved file is 48 bytes plus four per value: header and closing word, then 10 * 10 values.
  EXPECT_EQ(readFile(path).size(), 48u + 400u);
  EXPECT_NE(readFile(path), before);
}

TEST(GeoidFile, SaveRespectsTheFileSystem) {
  CQaAltCvt cvt = threeByTwo();
  // The lambda ties the shared checks to this class by passing on each path and handing back the
  // answer of Save2File.
  qageocvt::test::checkSaveTargets([&](const char* path) { return cvt.Save2File(path); },
                                   "CQaAltCvt");
}

}  // namespace
