// geocvt's chunked line reader: lines across chunk boundaries, line ends, the
// bound on a line's length, and read errors.
#include "LineReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

using geocvt::LineReader;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

struct Read {
  LineReader::Result result;
  std::string line;
};

// Everything the reader gives for a file up to its end or error.
std::vector<Read> readAll(const std::string& path, std::size_t maxLine, int* error = nullptr) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0) << path;
  LineReader reader(fd, maxLine);
  std::vector<Read> reads;
  std::string_view line;
  for (;;) {
    const LineReader::Result result = reader.next(&line);
    if (result == LineReader::Result::end) break;
    reads.push_back({result, result == LineReader::Result::line ? std::string(line) : ""});
    if (result == LineReader::Result::error) break;
  }
  if (error) *error = reader.error();
  ::close(fd);
  return reads;
}

constexpr auto kLine = LineReader::Result::line;
constexpr auto kTooLong = LineReader::Result::tooLong;

TEST(LineReader, LinesEndsAndTheLastLine) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Read> expected;
  };
  const Case cases[] = {
      {"empty file", "", {}},
      {"one line without newline", "a b", {{kLine, "a b"}}},
      {"carriage returns stay in the line", "a\r\nb\r\n", {{kLine, "a\r"}, {kLine, "b\r"}}},
      {"empty lines count", "\n\nx\n", {{kLine, ""}, {kLine, ""}, {kLine, "x"}}},
      {"NUL bytes are line bytes", std::string("a\0b\n", 4), {{kLine, std::string("a\0b", 3)}}},
      {"at the bound", std::string(8, 'x') + "\n", {{kLine, std::string(8, 'x')}}},
      {"one over the bound", std::string(9, 'x') + "\nok", {{kTooLong, ""}, {kLine, "ok"}}},
      {"over the bound at the end", "ok\n" + std::string(9, 'x'), {{kLine, "ok"}, {kTooLong, ""}}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string path = dir.file("lines.txt");
    writeFile(path, c.text);
    const std::vector<Read> reads = readAll(path, 8);
    ASSERT_EQ(reads.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < reads.size(); ++i) {
      EXPECT_EQ(reads[i].result, c.expected[i].result) << c.name << ", line " << i + 1;
      EXPECT_EQ(reads[i].line, c.expected[i].line) << c.name << ", line " << i + 1;
    }
  }
}

// Several MiB of lines of every length from 0 to 3000 bytes, so that lines start
// and end at every position of the reader's 1 MiB chunks, with long lines (over
// the bound, one of them longer than a chunk) among them.
TEST(LineReader, LinesAcrossChunksComeBackWhole) {
  constexpr std::size_t kBound = 64 * 1024;
  std::string text;
  std::vector<Read> expected;
  for (int i = 0; text.size() < (5u << 20); ++i) {
    std::size_t length = static_cast<std::size_t>(i * 7919) % 3001;
    if (i % 997 == 0) length = kBound + static_cast<std::size_t>(i % 3);
    if (i == 1500) length = (1u << 20) + 12345;
    std::string line(length, static_cast<char>('a' + i % 26));
    if (!line.empty()) line[0] = '#';  // tells neighbouring lines apart
    text += line + (i % 2 ? "\r\n" : "\n");
    if (i % 2) line += '\r';
    const bool tooLong = line.size() > kBound;
    expected.push_back({tooLong ? kTooLong : kLine, tooLong ? "" : line});
  }
  TempDir dir;
  const std::string path = dir.file("many.txt");
  writeFile(path, text);
  const std::vector<Read> reads = readAll(path, kBound);
  ASSERT_EQ(reads.size(), expected.size());
  int wrong = 0;
  for (std::size_t i = 0; i < reads.size() && wrong < 5; ++i) {
    const bool same = reads[i].result == expected[i].result && reads[i].line == expected[i].line;
    if (!same) ++wrong;
    EXPECT_TRUE(same) << "line " << i + 1 << ": " << reads[i].line.size() << " bytes against "
                      << expected[i].line.size();
  }
}

TEST(LineReader, AReadErrorEndsTheInput) {
  TempDir dir;
  int error = 0;
  const std::vector<Read> reads = readAll(dir.path(), 64, &error);  // a folder: EISDIR
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].result, LineReader::Result::error);
  EXPECT_EQ(error, EISDIR);
}

}  // namespace
