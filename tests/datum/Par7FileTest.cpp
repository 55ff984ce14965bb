/*
 * Checks how CQaPar7Cvt stores its seven parameters in a file and reads them back. Save2File
 * writes a [Param7Inf] text section and keeps what else the file holds; Load4File reads that
 * section or an older binary layout with seven doubles from byte 136. Both return 1 on success and
 * 0 on refusal, and a refused load must leave the object as it was. The tests build objects with
 * make, write files by hand or with binaryFile, and compare through expectParameters.
 */
#include <qageocvt/QaPar7Cvt.h>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/ParameterSets.h"
#include "support/SaveTargets.h"
#include "support/TempDir.h"

using qageocvt::test::readFile;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

using qageocvt::test::Par7;
using qageocvt::test::parametersOf;

namespace {

using qageocvt::test::checkSaveTargets;

CQaPar7Cvt make(const Par7& p) {
  CQaPar7Cvt cvt;
  cvt.Set_Cvt_Par(p.v[0], p.v[1], p.v[2], p.v[3], p.v[4], p.v[5], p.v[6]);
  return cvt;
}

// The comparison is exact, with no tolerance, so the callers use values that the file format can
// carry without loss.
void expectParameters(const CQaPar7Cvt& cvt, const Par7& want, const std::string& what) {
  const Par7 got = parametersOf(cvt);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(got.v[i], want.v[i]) << what << ", parameter " << i;
}

// Seven doubles placed little-endian at byte 136 of a file of `size` bytes that
// begins with `head`.
std::string binaryFile(const std::string& head, const Par7& p, std::size_t size) {
  // The buffer is never shorter than 192 bytes, because the seven doubles end at 136 + 7 * 8 = 192
  // and are written before the cut to size. For size 150 the first double stays whole and the
  // second keeps 6 of its 8 bytes.
  std::string bytes(std::max<std::size_t>(size, 192), 'b');
  bytes.replace(0, head.size(), head);
  for (int i = 0; i < 7; ++i) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &p.v[i], 8);
    // Shifting the bit pattern puts the lowest byte first whatever the byte order of the machine
    // that runs the test.
    for (int b = 0; b < 8; ++b) bytes[136 + 8 * i + b] = static_cast<char>(bits >> (8 * b));
  }
  bytes.resize(size);
  return bytes;
}

// All seven values differ, so two parameters exchanged on the way to the file or back would be
// noticed.
constexpr Par7 kShort{{1, 2, 3, 4e-6, 5e-6, 6e-6, 7e-6}};
// Dx is 1 and not 0, which tells an object left alone from one whose missing keys were set to 0.
constexpr Par7 kPreset{{1, 0, 0, 0, 0, 0, 0}};

TEST(Par7File, SavesTheTextLayoutWithThreeDigitExponents) {
  TempDir dir;
  const std::string path = dir.file("p.gcd");
  const CQaPar7Cvt cvt = make({{100, -50.25, 0, 1e-5, -2e-5, 3e-5, 2e-6}});
  ASSERT_EQ(cvt.Save2File(path.c_str()), 1);
  // A new file gets LF line ends and all seven keys in this order, a zero value included. The
  // exponent has three digits on each platform, although C's printf usually gives two.
  EXPECT_EQ(readFile(path),
            "[Param7Inf]\n"
            "Dx=1.000000000000000e+002\n"
            "Dy=-5.025000000000000e+001\n"
            "Dz=0.000000000000000e+000\n"
            "Rx=1.000000000000000e-005\n"
            "Ry=-2.000000000000000e-005\n"
            "Rz=3.000000000000000e-005\n"
            "Scale=2.000000000000000e-006\n");
}

TEST(Par7File, ShortDecimalsSurviveASaveAndLoad) {
  TempDir dir;
  const std::string path = dir.file("p.gcd");
  // The text holds 16 significant digits, while an arbitrary double can need 17. The exact
  // comparison below relies on values with few decimal digits, such as 4e-6.
  ASSERT_EQ(make(kShort).Save2File(path.c_str()), 1);
  CQaPar7Cvt loaded;
  ASSERT_EQ(loaded.Load4File(path.c_str()), 1);
  expectParameters(loaded, kShort, "round trip");
  EXPECT_STREQ(loaded.GetFilePN(), "") << "the path is not recorded";
}

TEST(Par7File, SharesAFileWithTheCoordinateSystemSection) {
  TempDir dir;
  const std::string path = dir.file("both.gcd");
  const std::string geoCvt =
      "[GeoCvtInf]\r\nEllipsoid=1\r\nProjectid=2\r\nProjectCenMeri=117.000000\r\n";
  writeFile(path, geoCvt + "[Param7Inf]\r\nDx=9\r\nComment=kept\r\n");
  ASSERT_EQ(make(kShort).Save2File(path.c_str()), 1);
  const std::string text = readFile(path);
  EXPECT_EQ(text.rfind(geoCvt, 0), 0u) << "the other section is kept byte for byte:\n" << text;
  // Dx is replaced where it stands, the unknown key Comment stays, and the missing keys follow at
  // the end of the section. New lines take over the CRLF of the file.
  EXPECT_NE(text.find("Dx=1.000000000000000e+000\r\nComment=kept\r\nDy="), std::string::npos)
      << text;
  CQaPar7Cvt loaded;
  ASSERT_EQ(loaded.Load4File(path.c_str()), 1);
  expectParameters(loaded, kShort, "beside GeoCvtInf");
}

TEST(Par7File, TextReadingRules) {
  struct Case {
    const char* name;
    std::string text;
    Par7 want;  // by hand from the keys present; missing keys are 0
  };
  // The first 63 characters are a 1 and 62 zeros, which is 1e62. Were the last character read too,
  // the value would be ten times as large.
  const std::string cut63 = "1" + std::string(62, '0') + "5";  // 64 characters: the 5 is cut
  // A file without the section still loads, with all seven at 0, and a Dx under another section is
  // not picked up. Text that starts with a number gives that number, so 12abc is 12, while abc and
  // an empty value give 0.
  const Case cases[] = {
      {"only Dx", "[Param7Inf]\nDx=5\n", {{5, 0, 0, 0, 0, 0, 0}}},
      {"no section", "[GeoCvtInf]\nDx=5\n", {{0, 0, 0, 0, 0, 0, 0}}},
      {"names without case",
       "[param7inf]\ndX=1.5e+02\nSCALE = 3e-6 \n",
       {{150, 0, 0, 0, 0, 0, 3e-6}}},
      {"non-numeric values", "[Param7Inf]\nDx=abc\nDy=12abc\nDz=\n", {{0, 12, 0, 0, 0, 0, 0}}},
      {"63-character buffer", "[Param7Inf]\nDx=" + cut63 + "\n", {{1e62, 0, 0, 0, 0, 0, 0}}},
      {"blank lines first", "\n  \n[Param7Inf]\nRz=-1e-005\n", {{0, 0, 0, 0, 0, -1e-5, 0}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.file("t.gcd");
    writeFile(path, c.text);
    // Starting from Dx = 1 proves that a load resets what the file lacks: a key merely skipped
    // would leave the 1 in place.
    CQaPar7Cvt cvt = make(kPreset);
    ASSERT_EQ(cvt.Load4File(path.c_str()), 1) << c.name;
    expectParameters(cvt, c.want, c.name);
  }
}

TEST(Par7File, BinaryLayoutOverridesTheKeys) {
  TempDir dir;
  const std::string path = dir.file("old.gcd");
  const Par7 stored{{-12.5, 130.25, 65.125, 1.5e-5, -2e-5, 3.25e-5, -4e-6}};
  // A line other than a section stands first here, and the doubles win over Dx=9 and Dy=9. Blank
  // lines before the section do not have this effect, as the text cases show.
  writeFile(path, binaryFile("x\n[Param7Inf]\nDx=9\nDy=9\n", stored, 192));
  CQaPar7Cvt cvt;
  ASSERT_EQ(cvt.Load4File(path.c_str()), 1);
  expectParameters(cvt, stored, "binary 192 bytes");
}

// Every length from 0 to 200 bytes: below 192 bytes the file holds no complete
// layout and is refused with the object unchanged; from 192 bytes on, bytes 136 to
// 191 are the parameters and the rest is ignored.
TEST(Par7File, BinaryFilesOfEveryLength) {
  TempDir dir;
  const Par7 stored{{7, -8, 9, 1e-6, 2e-6, 3e-6, 4e-6}};
  for (std::size_t size = 0; size <= 200; ++size) {
    const std::string path = dir.file("b" + std::to_string(size));
    writeFile(path, binaryFile("B", stored, size));
    CQaPar7Cvt cvt = make(kPreset);
    const int loaded = cvt.Load4File(path.c_str());
    // At 191 bytes six doubles are complete and the seventh lacks its last byte, yet none of them
    // may reach the object.
    if (size < 192) {
      EXPECT_EQ(loaded, 0) << size << " bytes";
      expectParameters(cvt, kPreset, std::to_string(size) + " bytes, unchanged");
    } else {
      EXPECT_EQ(loaded, 1) << size << " bytes";
      expectParameters(cvt, stored, std::to_string(size) + " bytes");
    }
  }
}

TEST(Par7File, MissingOrUnreadableFilesLeaveTheObjectUnchanged) {
  TempDir dir;
  // One object goes through all four loads without being reset, so the single check at the end
  // catches a change made by any of them.
  CQaPar7Cvt cvt = make(kPreset);
  EXPECT_EQ(cvt.Load4File(dir.file("absent.gcd").c_str()), 0);
  EXPECT_EQ(cvt.Load4File(""), 0);
  EXPECT_EQ(cvt.Load4File(nullptr), 0);
  EXPECT_EQ(cvt.Load4File(dir.path().c_str()), 0) << "a folder is no parameter file";
  expectParameters(cvt, kPreset, "after refused loads");
}

TEST(Par7File, AFailedSaveReportsZeroAndLeavesTheFile) {
  TempDir dir;
  const CQaPar7Cvt cvt = make(kShort);
  EXPECT_EQ(cvt.Save2File(dir.file("no/such/folder/p.gcd").c_str()), 0);
  EXPECT_EQ(cvt.Save2File(dir.path().c_str()), 0) << "a folder cannot be replaced";
  EXPECT_EQ(cvt.Save2File(""), 0);

  const std::string path = dir.file("readonly/p.gcd");
  ASSERT_EQ(::mkdir(dir.file("readonly").c_str(), 0755), 0);
  writeFile(path, "[GeoCvtInf]\nEllipsoid=1\n");
  // The file has to exist before the folder loses its write permission. The checks that follow are
  // EXPECT and not ASSERT, so a failure does not leave the test before the permission is given
  // back; without it the file could not be deleted.
  ASSERT_EQ(::chmod(dir.file("readonly").c_str(), 0555), 0);
  // The file itself is writable: with no room for a new file beside it, it is
  // written in place, as a direct write would (root writes anywhere anyway).
  EXPECT_EQ(cvt.Save2File(path.c_str()), 1);
  EXPECT_EQ(readFile(path).rfind("[GeoCvtInf]\nEllipsoid=1\n[Param7Inf]\nDx=", 0), 0u);
  ::chmod(dir.file("readonly").c_str(), 0755);
}

TEST(Par7File, SaveRespectsTheFileSystem) {
  const CQaPar7Cvt cvt = make(kShort);
  checkSaveTargets([&](const char* path) { return cvt.Save2File(path); }, "CQaPar7Cvt");
}

TEST(Par7File, SaveKeepsTheKeysAsTheFileSpellsThem) {
  TempDir dir;
  const std::string path = dir.file("hand.gcd");
  writeFile(path, "[param7inf]\n dx = 5 \nDY=0\n");
  ASSERT_EQ(make(kShort).Save2File(path.c_str()), 1);
  // Only the value changes in an existing line: its spelling, the blanks around the equals sign
  // and the one at the end stay. The five absent keys are added in their standard spelling.
  EXPECT_EQ(readFile(path),
            "[param7inf]\n dx = 1.000000000000000e+000 \nDY=2.000000000000000e+000\n"
            "Dz=3.000000000000000e+000\nRx=4.000000000000000e-006\nRy=5.000000000000000e-006\n"
            "Rz=6.000000000000000e-006\nScale=7.000000000000000e-006\n");
}

}  // namespace
