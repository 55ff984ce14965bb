/*
 * Exercises the file helpers on real files, with a new TempDir for each test so that nothing left
 * by one test can affect another. The helpers report absent paths and refused reads through their
 * results: false or a status. Tests that need contents write them first, call the helper, then
 * look at the result or at the folder.
 */
#include "platform/FileIo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TempDir.h"

using namespace qageocvt;
using test::readFile;
using test::TempDir;
using test::writeFile;

TEST(FileIo, FirstNonBlankCharacter) {
  TempDir dir;
  struct Case {
    const char* contents;
    bool bracket;
  };
  const Case cases[] = {
      {"[GeoCvtInf]\n", true}, {"\n\n  \t[S]\n", true}, {"", false},
      {" \n\t \n", false},     {"x[S]\n", false},       {"\r\n[S]\r\n", true},
  };
  for (const Case& c : cases) {
    const std::string path = dir.file("f");
    writeFile(path, c.contents);
    EXPECT_EQ(firstNonBlankIs(path.c_str(), '['), c.bracket) << '"' << c.contents << '"';
  }
  EXPECT_FALSE(firstNonBlankIs(dir.file("absent").c_str(), '['));
  // On Linux a folder can be opened for reading and fail at the first read, so it is a case apart
  // from the absent file.
  EXPECT_FALSE(firstNonBlankIs(dir.path().c_str(), '['));
}

TEST(FileIo, ExistenceAndSeparators) {
  TempDir dir;
  EXPECT_TRUE(pathExists(dir.path().c_str()));
  EXPECT_FALSE(pathExists(dir.file("absent").c_str()));
  EXPECT_FALSE(pathExists(""));
  // Both kinds of separator count and the last one wins: in a/b\c/d they stand at 1, 3 and 5.
  EXPECT_EQ(lastSeparator("D:\\maps\\zone.gcd"), 7u);
  EXPECT_EQ(lastSeparator("a/b\\c/d"), 5u);
  EXPECT_EQ(lastSeparator("zone.gcd"), std::string::npos);
}

TEST(FileIo, ReplaceFileKeepsPermissionsAndLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.file("p.gcd");
  writeFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(replaceFile(path, "new contents"));
  EXPECT_EQ(readFile(path), "new contents");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(FileIo, ReadWholeFileRefusesOversizedFiles) {
  TempDir dir;
  const std::string path = dir.file("big");
  writeFile(path, std::string(100, 'x'));
  // The limit is inclusive: 100 bytes are refused at 99 and read at 100.
  EXPECT_EQ(readWholeFile(path, 99).status, FileReadStatus::tooLarge);
  const auto ok = readWholeFile(path, 100);
  EXPECT_EQ(ok.status, FileReadStatus::ok);
  EXPECT_EQ(ok.contents.size(), 100u);
  EXPECT_EQ(readWholeFile(dir.file("absent"), 100).status, FileReadStatus::missing);
}
