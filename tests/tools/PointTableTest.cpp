// Reading point tables: delimiters, headers, chosen columns, quoted fields and
// the rows' text around their coordinates.
#include "PointTable.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using geocvt::AngleAxis;
using geocvt::PointTableReader;
using geocvt::TableSchema;
using geocvt::TableSettings;
using Result = PointTableReader::Result;

// Three columns, of which the last may be absent, so tables of x,y alone are accepted too. Only
// with geodetic set do x and y carry an axis and get read as angles; z is a plain number either
// way.
TableSchema xyz(bool geodetic) {
  TableSchema schema;
  const auto lon = geodetic ? std::optional(AngleAxis::longitude) : std::nullopt;
  const auto lat = geodetic ? std::optional(AngleAxis::latitude) : std::nullopt;
  schema.columns = {{"x", lon}, {"y", lat}, {"z", std::nullopt}};
  schema.optionalTrailing = 1;
  return schema;
}

// All four columns are required here, and the first line of the file is a count instead of a
// header or data.
TableSchema controlPoints() {
  TableSchema schema;
  schema.columns = {{"GrdX", std::nullopt},
                    {"GrdY", std::nullopt},
                    {"GrdZ", std::nullopt},
                    {"AltZ", std::nullopt}};
  schema.countLine = true;
  return schema;
}

// What the reader makes of text, one entry per result: "row L id: v v v | the
// row's text with [] for each coordinate", "header L: text", "error L: message",
// "long L", "refused: message".
std::vector<std::string> readAll(const std::string& text, const geocvt::TableOptions& options,
                                 const TableSchema& schema, std::size_t maxRecord = 1024) {
  // An in-memory file gives the reader a real descriptor without a file on disk. Writing leaves
  // the offset at the end of the text, so it is set back to 0; otherwise the reader would find no
  // input.
  const int fd = ::memfd_create("table", 0);
  EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::lseek(fd, 0, SEEK_SET);
  TableSettings settings;
  std::string error;
  // Options must resolve here even in the tests that expect a refusal: those messages have to come
  // from the reader, as a "refused" entry.
  EXPECT_TRUE(geocvt::resolveTableOptions(options, &settings, &error)) << error;
  PointTableReader reader(fd, settings, schema, maxRecord);
  std::vector<std::string> out;
  for (;;) {
    const Result r = reader.next();
    const std::string line = std::to_string(reader.lineNumber());
    if (r == Result::end || r == Result::readError) break;
    // A refusal concerns the whole table, so reading stops. After an error or an overlong record
    // the loop goes on with the next one.
    if (r == Result::refused) {
      out.push_back("refused: " + reader.message());
      break;
    }
    if (r == Result::header) out.push_back("header " + line + ": " + std::string(reader.record()));
    if (r == Result::error) out.push_back("error " + line + ": " + reader.message());
    if (r == Result::tooLong) out.push_back("long " + line);
    if (r != Result::row) continue;
    std::string row = "row " + line + " " + std::string(reader.id()) + ":";
    char number[32];
    for (const double v : reader.values()) {
      std::snprintf(number, sizeof number, " %.10g", v);
      row += number;
    }
    geocvt::TextBuffer buffer;
    std::vector<std::size_t> ends;
    // The buffer holds the pieces of text around the coordinates back to back, and ends[i] is the
    // offset where piece i stops. There is one piece more than there are coordinates. For
    // "1;9;3;2" with columns 1,4,3 the pieces are "", ";9;", ";" and the line end, with ends 0, 3,
    // 4, 5.
    reader.appendLiterals(&buffer, &ends);
    const std::string pieces(buffer.view());
    row += " |";
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends.size(); ++i) {
      row += pieces.substr(begin, ends[i] - begin);
      // The order maps a place in the text to the coordinate standing there. In the same example
      // it is 0, 2, 1, which gives "[0];9;[2];[1]". No coordinate follows the last piece.
      if (i + 1 < ends.size()) row += "[" + std::to_string(reader.coordinateOrder()[i]) + "]";
      begin = ends[i];
    }
    out.push_back(row);
  }
  ::close(fd);
  return out;
}

// The text is a std::string because one case contains NUL bytes, at which a plain C string would
// end; that case passes its length, 18, explicitly.
struct Case {
  const char* name;
  std::string text;
  geocvt::TableOptions options;
  std::vector<std::string> expected;
};

TEST(PointTable, ReadsTheFormsOfSurveyFiles) {
  geocvt::TableOptions none;
  geocvt::TableOptions columnsByName;
  columnsByName.columns = "E,N,H";
  geocvt::TableOptions columnsByNumber;
  columnsByNumber.columns = "1,4,3";
  geocvt::TableOptions forcedData;
  forcedData.noHeader = true;
  geocvt::TableOptions semicolon;
  semicolon.delimiter = "semicolon";
  // In blank-separated tables the expected text has single blanks for tabs and runs of blanks, and
  // no trailing comment, while the line ending stays as it was (\n or \r\n). Delimited rows keep
  // their other fields exactly, quotes included. Skipped comment and blank lines still count in
  // the line numbers, hence rows 2 and 4 in the first case.
  const Case cases[] = {
      {"blank-separated (the first line decides), with and without ID, comments, CRLF",
       "# marks\nP1  1.5 2.5\t3.5 # note\n\n1.5,2.5,-3.5\r\n",
       none,
       {"row 2 P1: 1.5 2.5 3.5 |P1 [0] [1] [2]\n", "row 4 : 1.5 2.5 -3.5 |[0] [1] [2]\r\n"}},
      {"a header is recognised and kept; other columns pass through",
       "name,E,N,H,code\nA,1,2,3,\"x,\"\"y\"\"\"\n",
       columnsByName,
       {"header 1: name,E,N,H,code", "row 2 : 1 2 3 |A,[0],[1],[2],\"x,\"\"y\"\"\"\n"}},
      {"columns by number in any order",
       "1;9;3;2\n",
       columnsByNumber,
       {"row 1 : 1 2 3 |[0];9;[2];[1]\n"}},
      {"two columns: no height, and then no ID (x,y,z or ID,x,y?)",
       "lon\tlat\n116\t40\n116 40 5\n",
       none,
       {"header 1: lon\tlat", "row 2 : 116 40 |[0] [1]\n",
        "error 3: too many fields (3; the table's lines are x,y: choose the columns with "
        "--columns)"}},
      {"a quoted line break joins two lines into one record",
       "P1,1,2,3,\"first\nsecond\"\nP2,4,5,6,z\n",
       none,
       {"refused: line 1 has 5 fields; a table's first line gives its columns by position (x,y or "
        "x,y,z, with an ID first or without): choose them with --columns"}},
      {"a first line that reads as data is data, and bad fields are named",
       "P1 1 2 3\nP2 1 x 3\nP3 1 2 3 4\n",
       forcedData,
       {"row 1 P1: 1 2 3 |P1 [0] [1] [2]\n", "error 2: not a number in column 3 (y): \"x\"",
        "error 3: too many fields (5; the table's lines are x,y,z or ID,x,y,z: choose the columns "
        "with --columns)"}},
      {"an explicit delimiter", "a b;1;2;3\n", semicolon, {"row 1 a b: 1 2 3 |a b;[0];[1];[2]\n"}},
      {"no point table at all",
       std::string("SQLite format 3\0\x10\x00", 18),
       none,
       {"refused: not a point table (it looks like a GeoPackage or SQLite database)"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(readAll(c.text, c.options, xyz(false)), c.expected) << c.name;
}

TEST(PointTable, QuotedFieldsOverSeveralLines) {
  geocvt::TableOptions options;
  // Five fields do not tell by position which ones are coordinates, so the columns have to be
  // chosen; P1 then is ordinary text around them, and the id stays empty.
  options.columns = "2,3,4";
  EXPECT_EQ(readAll("P1,1,2,3,\"first\nsecond\"\nP2,4,5,6,z\n", options, xyz(false)),
            (std::vector<std::string>{"row 1 : 1 2 3 |P1,[0],[1],[2],\"first\nsecond\"\n",
                                      "row 3 : 4 5 6 |P2,[0],[1],[2],z\n"}));
  EXPECT_EQ(readAll("P1,1,2,3,\"open\nP2,4,5,6,z\n", options, xyz(false)),
            (std::vector<std::string>{
                "error 1: a quoted field is not closed before the end of the input"}));
  // A quote left open does not gather the rest of a large input.
  EXPECT_EQ(readAll("P1,1,2,3,\"open\n" + std::string(2000, 'x') + "\nP2,4,5,6,z\n", options,
                    xyz(false), 1024),
            (std::vector<std::string>{"long 1", "row 3 : 4 5 6 |P2,[0],[1],[2],z\n"}));
}

TEST(PointTable, ColumnsThatDoNotFitAreRefused) {
  struct Refusal {
    const char* columns;
    bool noHeader;
    const char* message;
  };
  // Columns given by name are looked up in the header, which is why names together with noHeader
  // contradict each other. The third refusal comes from the repeated 2, before any row is
  // delivered.
  const Refusal refusals[] = {
      {"E,N,X", false, "the header (line 1) has no column named X: name,E,N,H"},
      {"E,N,H,name,x", false, "--columns names 5 columns; give x,y or x,y,z"},
      {"E,N,H", true, "--columns names a column (E) but --no-header says there is no header"},
      {"2,2,3", false, "--columns names one column twice"},
  };
  for (const Refusal& r : refusals) {
    geocvt::TableOptions options;
    options.columns = r.columns;
    options.noHeader = r.noHeader;
    const auto got = readAll("name,E,N,H\nA,1,2,3\n", options, xyz(false));
    // The refusal must be the only entry, with no header or row before it. The assertion also
    // guards got[0] below against an empty result.
    ASSERT_EQ(got.size(), 1u) << r.columns;
    EXPECT_NE(got[0].find(r.message), std::string::npos) << got[0];
  }
}

// Packed 116.3045 is 116 degrees 30 minutes 45 seconds: 116 + 30/60 + 45/3600 = 116.5125; likewise
// 40.0730 gives 40.125. In 116.7500 the minutes would be 75, so the row is an error. The height 5
// is not unpacked.
TEST(PointTable, AnglesInTheChosenForm) {
  geocvt::TableOptions packed;
  packed.angleFormat = "packed";
  EXPECT_EQ(readAll("P1 116.3045 40.0730 5\nP2 116.7500 40 5\n", packed, xyz(true)),
            (std::vector<std::string>{
                "row 1 P1: 116.5125 40.125 5 |P1 [0] [1] [2]\n",
                "error 2: not a packed d.mmss angle in column 2 (x): \"116.7500\""}));
  // The longitude is a quoted field, while in the latitude the quote character is the seconds
  // mark: inside an unquoted field it does not open a quotation. Naming just two columns leaves
  // out the height.
  geocvt::TableOptions dms;
  dms.angleFormat = "dms";
  dms.columns = "lon,lat";
  EXPECT_EQ(
      readAll("id,lon,lat\nP1,\"116\u00b030'E\",40\u00b007'30\"N\n", dms, xyz(true)),
      (std::vector<std::string>{"header 1: id,lon,lat", "row 2 : 116.5 40.125 |P1,[0],[1]\n"}));
}

TEST(PointTable, CountedControlPointFiles) {
  geocvt::TableOptions none;
  EXPECT_EQ(readAll("2\nA 1 2 3 4\n\nB 5 6 7 8\n", none, controlPoints()),
            (std::vector<std::string>{"row 2 A: 1 2 3 4 |A [0] [1] [2] [3]\n"}))
      << "the count takes lines, blank ones too";
}

}  // namespace
