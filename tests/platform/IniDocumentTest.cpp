/*
 * Checks a parser for INI text that can look values up, change them and give the text back with
 * all untouched bytes as they were. The tests parse a string or read a file, then query it through
 * value or valueOr, or edit it with setValue and compare the resulting text. Edits stay in memory
 * until writeTo puts the document into a file.
 */
#include "platform/IniDocument.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

using qageocvt::IniDocument;
using qageocvt::test::readFile;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

TEST(IniDocument, MatchesNamesWithoutCaseAndTrimsValues) {
  const auto doc =
      IniDocument::parse("; note\n[Other]\nKey=other\n [geocvtinf] \r\n  KEY =  12.5 \t\r\nk2=\n");
  EXPECT_EQ(doc.value("GeoCvtInf", "key"), "12.5");
  // A key with nothing after its equals sign has an empty value, which differs from an absent key,
  // where no value is returned.
  EXPECT_EQ(doc.value("GEOCVTINF", "K2"), "");
  EXPECT_EQ(doc.value("Other", "Key"), "other");
  EXPECT_FALSE(doc.value("GeoCvtInf", "missing"));
  EXPECT_FALSE(doc.value("Missing", "Key"));
}

TEST(IniDocument, FirstSectionAndFirstKeyOfANameWin) {
  const auto doc = IniDocument::parse("[S]\nk=1\nk=2\n[S]\nk=3\nj=4\n");
  EXPECT_EQ(doc.value("S", "k"), "1");
  // j stands only in the second [S], which is not searched once the first has matched.
  EXPECT_FALSE(doc.value("S", "j"));
}

TEST(IniDocument, ValueOrCutsToTheBufferAndUsesTheDefault) {
  const auto doc = IniDocument::parse("[S]\nk=abcdefgh\n");
  // The size counts a terminating zero, as for a C buffer: 4 leaves room for three characters, and
  // 0 for none. A default is trimmed like a value read from the text.
  EXPECT_EQ(doc.valueOr("S", "k", "x", 4), "abc");
  EXPECT_EQ(doc.valueOr("S", "absent", " 7 ", 64), "7");
  EXPECT_EQ(doc.valueOr("S", "k", "x", 0), "");
}

TEST(IniDocument, EditsKeepEveryOtherByte) {
  struct Case {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      {"new file", "", "S", "k", "v", "[S]\nk=v\n"},
      {"replace in place, the file's spelling of the key kept", "[S]\na=1\nk=old\nb=2\n", "S", "K",
       "new", "[S]\na=1\nk=new\nb=2\n"},
      {"blanks around key and value kept", "[S]\n dx = 5 \n", "S", "Dx", "1.0e+002",
       "[S]\n dx = 1.0e+002 \n"},
      {"tabs around the equals sign", "[S]\nprojectid\t=\t2\r\nX=1\r\n", "S", "Projectid", "0",
       "[S]\nprojectid\t=\t0\r\nX=1\r\n"},
      {"empty value", "[S]\nk=\nj = \n", "S", "J", "v", "[S]\nk=\nj = v\n"},
      {"empty value filled", "[S]\nk=\n", "S", "k", "v", "[S]\nk=v\n"},
      {"an equals sign in the old value", "[S]\nk = a=b \n", "S", "k", "c", "[S]\nk = c \n"},
      {"append at the end of its section", "[S]\na=1\n\n[T]\nx=1\n", "s", "k", "v",
       "[S]\na=1\nk=v\n\n[T]\nx=1\n"},
      {"new section at the end", "[T]\nx=1", "S", "k", "v", "[T]\nx=1\n[S]\nk=v\n"},
      {"CRLF file keeps CRLF", "[T]\r\nx=1\r\n", "T", "y", "2", "[T]\r\nx=1\r\ny=2\r\n"},
      {"mixed endings untouched", "[T]\r\nx=1\n", "T", "x", "3", "[T]\r\nx=3\n"},
      {"comments and odd lines kept", ";c\n[T]\n junk \nx=1\n", "T", "x", "2",
       ";c\n[T]\n junk \nx=2\n"},
  };
  for (const Case& c : cases) {
    auto doc = IniDocument::parse(c.before);
    // An added line takes the line ending the file uses, and a last line without an ending gets
    // one first, so that [S] starts on its own line.
    doc.setValue(c.section, c.key, c.value);
    EXPECT_EQ(doc.text(), c.after) << c.name;
  }
}

TEST(IniDocument, ReadsMissingFilesAsEmptyAndRefusesUnreadableOnes) {
  TempDir dir;
  // A missing file counts as an empty document, so settings can be added to it and written as a
  // new file.
  const auto missing = IniDocument::read(dir.file("none.ini"));
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->text(), "");
  EXPECT_FALSE(IniDocument::read(dir.path()));  // a folder is not a readable file
}

TEST(IniDocument, WriteReplacesTheFileWhole) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  writeFile(path, "[A]\nx=1\n");
  auto doc = IniDocument::read(path);
  ASSERT_TRUE(doc);
  doc->setValue("B", "y", "2");
  ASSERT_TRUE(doc->writeTo(path));
  EXPECT_EQ(readFile(path), "[A]\nx=1\n[B]\ny=2\n");
  EXPECT_FALSE(doc->writeTo(dir.file("no/such/folder/a.ini")));
}
