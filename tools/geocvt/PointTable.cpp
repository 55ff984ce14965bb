/*
 * Reads a delimited table record by record and turns chosen fields into coordinates, keeping the
 * rest for writing back. Each call of next takes a record from nextRecord, which joins lines while
 * a quote is open. The first record that is not a count fixes the layout in setLayout, and readRow
 * applies that layout to it, unless it is a header, and to later records. Fields and the record
 * are views into buffers that the following call reuses, so a caller must finish with a row before
 * asking for another.
 */
#include "PointTable.h"

#include <algorithm>
#include <cctype>

#include "DecimalText.h"
#include "InputKind.h"

namespace geocvt {
namespace {

constexpr std::size_t kSniffBytes = 512;

bool isBlankOrComment(std::string_view record) {
  const std::size_t first = record.find_first_not_of(" \t\r");
  return first == std::string_view::npos || record[first] == '#';
}

// At most nine digits, so the conversions to integers that follow this test cannot overflow. A
// longer run of digits in --columns is therefore taken as a column name.
bool isWholeNumber(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<Delimiter> delimiterNamed(const std::string& name) {
  if (name == "," || name == "comma") return Delimiter::comma;
  if (name == ";" || name == "semicolon") return Delimiter::semicolon;
  if (name == "\t" || name == "tab") return Delimiter::tab;
  if (name == " " || name == "blanks" || name == "space") return Delimiter::blanks;
  return std::nullopt;
}

// Lists the first count columns for messages, as in "x,y,z" for three; count must not exceed the
// schema's columns.
std::string columnNames(const TableSchema& schema, std::size_t count) {
  std::string names;
  for (std::size_t i = 0; i < count; ++i)
    names += (i ? "," : "") + std::string(schema.columns[i].name);
  return names;
}

}  // namespace

void addTableOptions(CLI::App* command, TableOptions* options, const std::string& columnsHelp) {
  command->add_option("--delimiter", options->delimiter,
                      "Field delimiter: comma, semicolon, tab or blanks (runs of blanks, tabs "
                      "and commas); default: detected from the first line");
  command->add_flag("--header", options->header, "The first line is a header");
  command->add_flag("--no-header", options->noHeader,
                    "The first line is data (default: a header when none of its coordinate "
                    "fields is a number)");
  command->add_option("--columns", options->columns, columnsHelp);
  command->add_option("--angle-format", options->angleFormat,
                      "Geodetic angles in the table: decimal (degrees, the default), packed "
                      "(d.mmss: 116.232859 is 116\u00b023'28.59\"; never guessed) or dms "
                      "(116\u00b013'58.29\"E)");
}

// Stops at the first bad option, when *settings may already hold the earlier ones. Options not
// given leave their setting untouched, which for the delimiter and the header means they are
// detected later.
bool resolveTableOptions(const TableOptions& options, TableSettings* settings, std::string* error) {
  if (!options.delimiter.empty()) {
    settings->delimiter = delimiterNamed(options.delimiter);
    if (!settings->delimiter) {
      *error = "--delimiter must be comma, semicolon, tab or blanks";
      return false;
    }
  }
  if (options.header && options.noHeader) {
    *error = "--header and --no-header exclude each other";
    return false;
  }
  if (options.header) settings->header = true;
  if (options.noHeader) settings->header = false;
  if (!options.columns.empty()) {
    std::string_view rest = options.columns;
    for (;;) {
      const std::size_t comma = rest.find(',');
      const std::string_view entry = rest.substr(0, comma);
      // Also catches a trailing comma: "1,2," leaves an empty rest after the second comma.
      if (entry.empty()) {
        *error = "--columns has an empty entry: give names or numbers separated by commas";
        return false;
      }
      // Entries such as "0" or "00" must stop here, because setLayout subtracts 1 from the number
      // and an unsigned 0 would wrap.
      if (isWholeNumber(entry) && entry.find_first_not_of('0') == std::string_view::npos) {
        *error = "--columns counts columns from 1";
        return false;
      }
      settings->columns.emplace_back(entry);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  if (!options.angleFormat.empty()) {
    const auto format = angleFormatNamed(options.angleFormat);
    if (!format) {
      *error = "--angle-format must be decimal, packed or dms";
      return false;
    }
    settings->angleFormat = *format;
  }
  return true;
}

PointTableReader::PointTableReader(int fd, TableSettings settings, TableSchema schema,
                                   std::size_t maxRecord)
    : m_lines(fd, maxRecord),
      m_settings(std::move(settings)),
      m_schema(std::move(schema)),
      m_maxRecord(maxRecord),
      m_values(m_schema.columns.size()),
      m_fieldOfValue(m_schema.columns.size()) {}

// Delivers the next record split into m_fields, skipping blank and comment lines between records.
// m_pending is empty unless a quoted field is still open, and that state decides how each line is
// treated.
PointTableReader::LineKind PointTableReader::nextRecord() {
  // The kind of input is judged once, before any line has been taken.
  if (m_nextLine == 0) {
    const std::string_view head = m_lines.head(kSniffBytes);
    if (const std::string section = iniSection(head); !section.empty()) {
      m_message = "a parameter file (its first section is [" + section +
                  "]), where a table of points was asked for";
      return LineKind::refused;
    }
    if (const std::string kind = describeNonTable(head); !kind.empty()) {
      m_message = "not a point table (it looks like " + kind + ")";
      return LineKind::refused;
    }
  }
  m_pending.clear();
  for (;;) {
    std::string_view line;
    const LineReader::Result read = m_lines.next(&line);
    if (read == LineReader::Result::error) return LineKind::readError;
    if (read == LineReader::Result::end) {
      if (m_pending.empty()) return LineKind::end;
      m_message = "a quoted field is not closed before the end of the input";
      return LineKind::unclosed;
    }
    ++m_nextLine;
    if (read == LineReader::Result::tooLong || m_pending.size() + line.size() >= m_maxRecord) {
      // Inside a quoted record the number stays that of its first line.
      if (m_pending.empty()) m_lineNumber = m_nextLine;
      return LineKind::tooLong;
    }
    std::string_view candidate = line;
    if (m_pending.empty()) {
      m_lineNumber = m_nextLine;
      // Tested only outside quotes: a blank line or one starting with '#' inside a quoted field is
      // part of that field.
      if (isBlankOrComment(line)) continue;
    } else {
      m_pending += '\n';
      m_pending += line;
      candidate = m_pending;
    }
    // Taken from the last line of the record, so lineEnd() repeats the ending the record itself
    // had.
    m_crlf = !candidate.empty() && candidate.back() == '\r';
    const std::string_view content = m_crlf ? candidate.substr(0, candidate.size() - 1) : candidate;
    // The first content line settles the delimiter for the whole input.
    if (!m_settings.delimiter) m_settings.delimiter = detectDelimiter(content);
    if (!splitFields(content, *m_settings.delimiter, &m_fields)) {
      // The line is kept with its '\r', so a CRLF inside the quotes survives the join. Later lines
      // have been appended to m_pending already.
      if (m_pending.empty()) m_pending.assign(line);  // a line break inside quotes
      continue;
    }
    m_record = content;  // valid until the next call
    return LineKind::record;
  }
}

PointTableReader::Result PointTableReader::next() {
  for (;;) {
    const LineKind kind = nextRecord();
    if (kind == LineKind::end) return Result::end;
    if (kind == LineKind::refused) return Result::refused;
    if (kind == LineKind::readError) return Result::readError;
    // Comes before the tests for tooLong and unclosed, so a faulty record behind the counted lines
    // is tallied and not reported.
    if (m_lastCountedLine && m_lineNumber > *m_lastCountedLine) {
      ++m_linesAfterCount;
      continue;
    }
    if (kind == LineKind::tooLong) return Result::tooLong;
    if (kind == LineKind::unclosed) return Result::error;
    if (!m_laidOut) {
      // A count is accepted once and only before the layout is fixed; a second lone number goes on
      // to setLayout as an ordinary record.
      if (m_schema.countLine && !m_lastCountedLine && m_fields.size() == 1 &&
          isWholeNumber(fieldText(m_fields[0], &m_scratch))) {
        m_lastCountedLine =
            m_lineNumber + std::stoll(std::string(fieldText(m_fields[0], &m_scratch)));
        continue;
      }
      if (!setLayout()) return Result::refused;
      m_laidOut = true;
      // Without a header this same record is the first row and falls through to readRow.
      if (*m_settings.header) return Result::header;
    }
    return readRow() ? Result::row : Result::error;
  }
}

// Decides from the first record how many coordinates a row has, where they stand and whether the
// record is a header. On success m_settings.header holds a value, which next relies on.
bool PointTableReader::setLayout() {
  const std::size_t k = m_schema.columns.size();
  const std::size_t least = k - m_schema.optionalTrailing;
  const std::size_t n = m_fields.size();
  if (!m_settings.columns.empty()) {
    std::size_t entries = m_settings.columns.size();
    std::size_t first = 0;
    // Only one entry more than the full schema means an ID. For x,y,z with z optional, four
    // entries are an ID and three coordinates, while three are x,y,z.
    if (entries == k + 1) {
      first = 1;
      --entries;
    }
    if (entries < least || entries > k) {
      m_message = "--columns names " + std::to_string(m_settings.columns.size()) +
                  " columns; give " + columnNames(m_schema, least) +
                  (least < k ? " or " + columnNames(m_schema, k) : std::string()) +
                  ", each with an ID column first or without";
      return false;
    }
    std::vector<std::size_t> fieldOf;
    for (const std::string& entry : m_settings.columns) {
      if (isWholeNumber(entry)) {
        fieldOf.push_back(std::stoul(entry) - 1);
        continue;
      }
      // True only for an explicit --no-header; an undecided header does not equal false, and a
      // name then settles that there is one.
      if (m_settings.header == false) {
        m_message =
            "--columns names a column (" + entry + ") but --no-header says there is no header";
        return false;
      }
      m_settings.header = true;
      std::optional<std::size_t> found;
      for (std::size_t i = 0; i < n && !found; ++i)
        if (fieldText(m_fields[i], &m_scratch) == entry) found = i;
      int matches = 0;
      // Entered only if no field matched exactly. It runs on after a match to count the others:
      // for the entry "east", a header with "East" and "EAST" is ambiguous and refused.
      for (std::size_t i = 0; i < n && (!found || matches > 0); ++i)
        if (equalIgnoringCase(fieldText(m_fields[i], &m_scratch), entry)) {
          found = i;
          ++matches;
        }
      if (!found || matches > 1) {
        m_message = "the header (line " + std::to_string(m_lineNumber) + ") has " +
                    (matches > 1 ? "several columns named " : "no column named ") + entry + ": " +
                    std::string(m_record);
        return false;
      }
      fieldOf.push_back(*found);
    }
    if (first == 1) m_idField = fieldOf[0];
    m_columnFields.assign(fieldOf.begin() + static_cast<std::ptrdiff_t>(first), fieldOf.end());
    // Sorting a copy brings equal indices together, so a column given once by name and once by
    // number is found, the ID's column included.
    std::vector<std::size_t> used(fieldOf);
    std::sort(used.begin(), used.end());
    if (std::adjacent_find(used.begin(), used.end()) != used.end()) {
      m_message = "--columns names one column twice";
      return false;
    }
    m_coordinateCount = entries;
  } else {
    // For x,y,z with z optional, four fields are an ID and three coordinates, three are x,y,z and
    // two are x,y.
    if (n == k + 1)
      m_coordinateCount = k;
    else if (n >= least && n <= k)
      m_coordinateCount = n;
    else {
      m_message = "line " + std::to_string(m_lineNumber) + " has " + std::to_string(n) +
                  (n == 1 ? " field" : " fields") +
                  "; a table's first line gives its columns by position (" +
                  columnNames(m_schema, least) +
                  (least < k ? " or " + columnNames(m_schema, k) : "") +
                  ", with an ID first or without): choose them with --columns";
      return false;
    }
  }
  // m_order lists coordinates by their place in the row. Columns "3,1" give fields {2, 0} and so
  // the order {1, 0}; by position the order is unchanged.
  for (std::size_t c = 0; c < m_coordinateCount; ++c) m_order.push_back(c);
  if (!m_columnFields.empty())
    std::sort(m_order.begin(), m_order.end(), [this](std::size_t a, std::size_t b) {
      return m_columnFields[a] < m_columnFields[b];
    });
  if (!m_settings.header) m_settings.header = isHeader();
  return true;
}

// One readable coordinate is enough to make the record data, so a first row with a single bad
// number is reported as an error and not passed off as a header. The trial reads write into
// m_values, which readRow fills afresh.
bool PointTableReader::isHeader() {
  const std::size_t n = m_fields.size();
  for (std::size_t c = 0; c < m_coordinateCount; ++c) {
    const std::size_t field =
        m_columnFields.empty() ? n - m_coordinateCount + c : m_columnFields[c];
    if (field < n && readValue(c, m_fields[field])) return false;
  }
  return true;
}

// The text may live in m_scratch, so it holds only until the next fieldText call with that buffer.
bool PointTableReader::readText(std::size_t column, const Field& field) {
  const TableColumn& wanted = m_schema.columns[column];
  const std::string_view text = fieldText(field, &m_scratch);
  if (wanted.angle)
    return readAngle(text, m_settings.angleFormat, *wanted.angle, &m_values[column]);
  return parseDecimal(text, &m_values[column]);
}

// Maps each coordinate to its field in this row, then reads the values in schema order. A failure
// leaves the reason in m_message, and m_values may then mix this row with an earlier one.
bool PointTableReader::readRow() {
  const std::size_t n = m_fields.size();
  const std::size_t k = m_coordinateCount;
  m_idOfRow.reset();
  if (m_columnFields.empty()) {
    // Where the table lacks its optional columns, k + 1 fields could be an ID
    // and k coordinates or k + 1 coordinates: such a table takes no ID.
    const bool takesId = k == m_schema.columns.size();
    if (n < k || n > k + (takesId ? 1 : 0)) {
      m_message = std::string(n < k ? "too few" : "too many") + " fields (" + std::to_string(n) +
                  "; the table's lines are " + columnNames(m_schema, k) +
                  (takesId ? " or ID," + columnNames(m_schema, k) : std::string()) +
                  (n > k ? ": choose the columns with --columns)" : ")");
      return false;
    }
    if (n == k + 1) m_idOfRow = 0;
    // Coordinates are counted from the end of the row: with n = 4 and k = 3 they are fields 1, 2
    // and 3, behind the ID.
    for (std::size_t c = 0; c < k; ++c) m_fieldOfValue[c] = n - k + c;
  } else {
    std::size_t needed = m_idField ? *m_idField + 1 : 0;
    // Rows may be longer than the chosen columns reach, but not shorter. Columns 2 and 5 need five
    // fields, and this test keeps the field lookups below within range.
    for (const std::size_t field : m_columnFields) needed = std::max(needed, field + 1);
    if (n < needed) {
      m_message = "too few fields (" + std::to_string(n) + "; the columns chosen reach column " +
                  std::to_string(needed) + ")";
      return false;
    }
    m_idOfRow = m_idField;
    for (std::size_t c = 0; c < k; ++c) m_fieldOfValue[c] = m_columnFields[c];
  }
  for (std::size_t c = 0; c < k; ++c) {
    const Field& field = m_fields[m_fieldOfValue[c]];
    if (readValue(c, field)) continue;
    const TableColumn& wanted = m_schema.columns[c];
    const char* what = !wanted.angle                                   ? "not a number"
                       : m_settings.angleFormat == AngleFormat::packed ? "not a packed d.mmss angle"
                       : m_settings.angleFormat == AngleFormat::dms    ? "not a dms angle"
                                                                       : "not a number";
    m_message = std::string(what) + " in column " + std::to_string(m_fieldOfValue[c] + 1) + " (" +
                wanted.name + "): \"" + std::string(fieldText(field, &m_scratch)) + "\"";
    // k fields whose first is a word: an ID, most likely, with a field missing.
    double number = 0;
    // The hint needs a first field that is no decimal at all; a plain number that the angle format
    // turned down gets none.
    if (m_columnFields.empty() && n == m_schema.columns.size() && m_fieldOfValue[c] == 0 &&
        !parseDecimal(fieldText(field, &m_scratch), &number))
      m_message += " (an ID and a field missing?)";
    return false;
  }
  return true;
}

std::string_view PointTableReader::id() {
  // Uses a scratch buffer of its own, so reading other fields does not overwrite the ID.
  return m_idOfRow ? fieldText(m_fields[*m_idOfRow], &m_idScratch) : std::string_view();
}

// Needs the row that next last returned. For "P1,10,20,30" with an ID and three coordinates, the
// pieces are "P1,", ",", "," and the line end; in an empty buffer with "\n" their ends are 3, 4, 5
// and 6.
void PointTableReader::appendLiterals(TextBuffer* text, std::vector<std::size_t>* ends) const {
  const char separator = static_cast<char>(*m_settings.delimiter);
  // The record, with one separator for every field, is the most this takes.
  char* p = text->room(m_record.size() + m_fields.size() + 2);
  std::size_t next = 0;  // the next coordinate in the order they stand
  for (std::size_t i = 0; i < m_fields.size(); ++i) {
    if (i > 0) *p++ = separator;
    // One pass suffices because m_order follows ascending field indices.
    if (next < m_coordinateCount && m_fieldOfValue[m_order[next]] == i) {
      ends->push_back(static_cast<std::size_t>(p - text->data()));
      ++next;
    } else {
      p = copyText(p, m_fields[i].raw.data(), m_fields[i].raw.size());
    }
  }
  const std::string_view end = lineEnd();
  p = copyText(p, end.data(), end.size());
  // The buffer's size must take in the new text before it is pushed as the last end.
  text->advance(p);
  ends->push_back(text->size());
}

}  // namespace geocvt
