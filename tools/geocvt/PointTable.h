// Point tables as survey offices keep them, read the same way by geocvt
// convert, par7 solve and grid build: delimited text (detected, or chosen), an
// optional header line, the coordinates in chosen columns or by position, and
// every other column kept as it stands so that convert writes the same table
// back with its coordinates converted.
//
// By position (no --columns), a record of K fields holds the K coordinates and
// one of K + 1 fields an ID first; which K a table has is set by its first
// record. The first record is a header when none of its coordinate fields reads
// as a number, or when the options say so; columns named in --columns are
// looked up in it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "AngleText.h"
#include "LineReader.h"
#include "TableFields.h"
#include "TextBuffer.h"

namespace geocvt {

// The table options as given on the command line.
struct TableOptions {
  std::string delimiter;  // empty: detected
  bool header = false;
  bool noHeader = false;
  std::string columns;      // empty: by position
  std::string angleFormat;  // empty: decimal
};

// Adds --delimiter, --header, --no-header, --columns and --angle-format;
// columnsHelp says what the columns are for this command.
void addTableOptions(CLI::App* command, TableOptions* options, const std::string& columnsHelp);

// What a command reads from a record: its coordinates, in order.
struct TableColumn {
  const char* name;                // for messages: "x", "srcX", ...
  std::optional<AngleAxis> angle;  // a geodetic angle, read in the angle format
};

struct TableSchema {
  std::vector<TableColumn> columns;
  // How many of the last columns a table may go without (a height).
  std::size_t optionalTrailing = 0;
  // A first line holding only a count of the point lines that follow (the
  // control-point files of the library's calculators).
  bool countLine = false;
};

// The options checked and resolved; false with the reason in *error.
struct TableSettings {
  std::optional<Delimiter> delimiter;
  std::optional<bool> header;  // nullopt: detected
  std::vector<std::string> columns;
  AngleFormat angleFormat = AngleFormat::decimal;
};
bool resolveTableOptions(const TableOptions& options, TableSettings* settings, std::string* error);

class PointTableReader {
 public:
  enum class Result {
    row,        // a record with its coordinates: values(), id(), literals
    header,     // the header record: record()
    error,      // a record that is no point: message()
    tooLong,    // a line over the bound, skipped
    end,        // the input ends (also after the count of a counted file)
    readError,  // reading failed: readErrno()
    refused,    // the input is no point table, or the columns do not fit it: message()
  };

  PointTableReader(int fd, TableSettings settings, TableSchema schema, std::size_t maxRecord);

  Result next();

  // The record's first line number (1-based).
  std::int64_t lineNumber() const { return m_lineNumber; }
  const std::string& message() const { return m_message; }
  int readErrno() const { return m_lines.error(); }
  std::int64_t bytesRead() const { return m_lines.bytesRead(); }
  // After a row: the coordinates read (K of columns, fewer when the table
  // lacks trailing ones) and the ID ("" when the table has no ID column).
  std::span<const double> values() const { return {m_values.data(), m_coordinateCount}; }
  std::string_view id();
  // The header or row record as read, without its line end.
  std::string_view record() const { return m_record; }
  std::string_view lineEnd() const { return m_crlf ? "\r\n" : "\n"; }
  // How many coordinates each row has.
  std::size_t coordinateCount() const { return m_coordinateCount; }
  Delimiter delimiter() const { return *m_settings.delimiter; }
  // Records after the lines that a counted file's first line announces: not read.
  std::int64_t linesAfterCount() const { return m_linesAfterCount; }

  // Appends the row's text around its coordinates: coordinateCount() + 1
  // pieces, in the order of the coordinate fields in the record, their ends in
  // text pushed onto *ends. The order is coordinateOrder().
  void appendLiterals(TextBuffer* text, std::vector<std::size_t>* ends) const;
  // The coordinates (indices into values()) in the order they stand in a row.
  std::span<const std::size_t> coordinateOrder() const { return m_order; }

 private:
  enum class LineKind { record, tooLong, unclosed, end, readError, refused };
  LineKind nextRecord();
  bool setLayout();  // from the first record; false when refused
  bool isHeader();
  bool readRow();
  // A coordinate from its field: a plain decimal as the splitter read it (the
  // common case, kept inline), anything else from the field's text.
  bool readValue(std::size_t column, const Field& field) {
    if (field.number &&
        (!m_schema.columns[column].angle || m_settings.angleFormat == AngleFormat::decimal)) {
      m_values[column] = field.value;
      return true;
    }
    return readText(column, field);
  }
  bool readText(std::size_t column, const Field& field);

  LineReader m_lines;
  TableSettings m_settings;
  TableSchema m_schema;
  std::size_t m_maxRecord;

  std::string m_pending;  // a record over several lines (a line break inside quotes)
  std::string_view m_record;
  bool m_crlf = false;
  std::int64_t m_lineNumber = 0;
  std::int64_t m_nextLine = 0;
  std::vector<Field> m_fields;
  std::string m_scratch;

  bool m_laidOut = false;
  std::size_t m_coordinateCount = 0;
  // Field index of each coordinate when --columns chose them; empty by position.
  std::vector<std::size_t> m_columnFields;
  std::optional<std::size_t> m_idField;  // by --columns
  std::vector<std::size_t> m_order;
  std::optional<std::int64_t> m_lastCountedLine;  // the last line a count takes
  std::int64_t m_linesAfterCount = 0;

  std::vector<double> m_values;
  std::optional<std::size_t> m_idOfRow;  // the field of this row's ID
  std::string m_idScratch;
  std::vector<std::size_t> m_fieldOfValue;  // this row's field of each coordinate
  std::string m_message;
};

}  // namespace geocvt
