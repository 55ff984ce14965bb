// CQaFile: open modes, locking, reading, writing and seeking.
#include "platform/QaFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/TempDir.h"

using qageocvt::CQaFile;
using qageocvt::test::readFile;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

namespace {

// A mode without 0x1000 needs an existing regular file: a missing path, a folder and an empty path
// give 0. 0x0001 adds writing.
TEST(QaFile, OpenModes) {
  TempDir dir;
  const std::string absent = dir.file("absent");
  const std::string present = dir.file("present");
  writeFile(present, "0123456789");
  struct Case {
    const char* name;
    std::string path;
    int mode;
    int want;
  };
  const Case cases[] = {
      {"read, missing", absent, 0, 0},
      {"read-write without create, missing", absent, 0x0001, 0},
      {"read, present", present, 0, 1},
      {"read-write, present", present, 0x0001, 1},
      {"read, a folder", dir.path(), 0, 0},
      {"read, empty path", "", 0, 0},
  };
  for (const Case& c : cases) {
    CQaFile file;
    EXPECT_EQ(file.Open(c.path.c_str(), c.mode), c.want) << c.name;
    EXPECT_EQ(file.IsOpen(), c.want) << c.name;
  }
  EXPECT_EQ(readFile(present), "0123456789");  // no mode above truncates
  CQaFile file;
  // Tested apart from the table, because a std::string path cannot stand for a null pointer.
  EXPECT_EQ(file.Open(nullptr, 0), 0);
}

TEST(QaFile, CreateTruncatesAndWrites) {
  TempDir dir;
  const std::string path = dir.file("f");
  writeFile(path, "old contents that are long");
  CQaFile file;
  // 0x1001 is the write bit 0x0001 together with 0x1000, which creates a missing file and empties
  // an existing one, so the 26 old bytes are gone before the first write.
  ASSERT_EQ(file.Open(path.c_str(), 0x1001), 1);
  EXPECT_EQ(file.GetLength(), 0);
  EXPECT_EQ(file.Write("abcdef", 6), 6);
  EXPECT_EQ(file.GetLength(), 6);
  EXPECT_EQ(file.Seek(2, CQaFile::kBegin), 2u);
  char buffer[8] = {};
  // From offset 2 four of the six bytes remain, so a request for 8 returns 4. The zeroed buffer
  // terminates the text for the string comparison.
  EXPECT_EQ(file.Read(buffer, 8), 4);
  EXPECT_STREQ(buffer, "cdef");
  // Seek returns the new offset from the start: 6 - 1 = 5, then 5 - 2 = 3 from the current
  // position.
  EXPECT_EQ(file.Seek(-1, CQaFile::kEnd), 5u);
  EXPECT_EQ(file.Seek(-2, CQaFile::kCurrent), 3u);
  // Beyond 4 GiB only the low 32 bits come back.
  EXPECT_EQ(file.Seek((std::int64_t{1} << 32) + 5, CQaFile::kBegin), 5u);
  // An origin that Seek does not accept is reported with all 32 bits set.
  EXPECT_EQ(file.Seek(0, 7), 0xFFFFFFFFu);
  file.Close();
  EXPECT_EQ(file.IsOpen(), 0);
  EXPECT_EQ(file.GetLength(), 0);
  EXPECT_EQ(file.Read(buffer, 1), 0);
  // Seeking past 4 GiB without writing there left the file at six bytes.
  EXPECT_EQ(readFile(path), "abcdef");

  const std::string created = dir.file("new");
  ASSERT_EQ(file.Open(created.c_str(), 0x1001), 1);
  struct stat info {};
  EXPECT_EQ(::stat(created.c_str(), &info), 0);
}

TEST(QaFile, OthersMayReadButNotWrite) {
  TempDir dir;
  const std::string path = dir.file("shared");
  writeFile(path, "data");
  {
    CQaFile reader, secondReader, writer;
    ASSERT_EQ(reader.Open(path.c_str(), 0), 1);
    EXPECT_EQ(secondReader.Open(path.c_str(), 0), 1);
    // The refusal has to come before the truncation that 0x1001 asks for, or the reader would lose
    // its data.
    EXPECT_EQ(writer.Open(path.c_str(), 0x1001), 0);
    EXPECT_EQ(readFile(path), "data");  // the refused open truncated nothing
  }
  {
    CQaFile writer, reader;
    ASSERT_EQ(writer.Open(path.c_str(), 0x0001), 1);
    // A writer shuts out readers as well, until its Close releases the file.
    EXPECT_EQ(reader.Open(path.c_str(), 0), 0);
    writer.Close();
    EXPECT_EQ(reader.Open(path.c_str(), 0), 1);
  }
}

TEST(QaFile, FailedOpenChangesNothing) {
  TempDir dir;
  const std::string path = dir.file("a");
  writeFile(path, "abc");
  CQaFile file;
  ASSERT_EQ(file.Open(path.c_str(), 0), 1);
  // The new file must be opened successfully before the old one is given up, so the object still
  // answers for the three bytes of the first file.
  EXPECT_EQ(file.Open(dir.file("absent").c_str(), 0), 0);
  EXPECT_EQ(file.IsOpen(), 1);
  EXPECT_EQ(file.GetLength(), 3);
}

}  // namespace
