/*
 * Splits a record into fields, gives their text, and writes text back as a field. The two scanners
 * try to read an unquoted field as a decimal on the way, so a number need not be scanned twice.
 * Fields are views into the record, which must outlive them; fieldText may return a view of the
 * scratch string instead, which holds until that string changes.
 */
#include "TableFields.h"

#include <array>
#include <cstring>

#include "DecimalText.h"

namespace geocvt {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// What a byte is to the blank-separated form.
enum class ByteClass : unsigned char { field, separator, comment };

// Built at compile time; bytes not named here stay at the zero value, which is field. The carriage
// return is a separator so that a CRLF line end adds nothing to the last field.
constexpr auto kBlankClasses = [] {
  std::array<ByteClass, 256> classes{};
  for (const unsigned char separator : {' ', '\t', ',', '\r'})
    classes[separator] = ByteClass::separator;
  classes['#'] = ByteClass::comment;
  return classes;
}();

ByteClass classOf(char c) {
  // Where char is signed, a byte of 0x80 or more would give a negative index without the cast.
  return kBlankClasses[static_cast<unsigned char>(c)];
}

// From p at an opening quote: past the closing one, or nullptr when the record
// ends first.
const char* skipQuoted(const char* p, const char* end) {
  for (++p; p != end; ++p) {
    if (*p != '"') continue;
    // A doubled quote is text, so both halves are passed and the search for the closing quote goes
    // on.
    if (p + 1 != end && p[1] == '"') {
      ++p;
      continue;
    }
    return p + 1;
  }
  return nullptr;
}

// Reads a plain decimal at p, the start of a field's text; *number tells
// whether it is the whole field, which ends where isEnd says.
template <typename IsEnd>
const char* readNumber(const char* p, const char* end, IsEnd isEnd, bool* number, double* value) {
  // The decimal must fill the field: in "12.5m" the m ends no field, so number is false and value
  // is not to be used.
  const std::size_t taken =
      readExactDecimal(std::string_view(p, static_cast<std::size_t>(end - p)), value);
  p += taken;
  *number = taken > 0 && (p == end || isEnd(*p));
  return p;
}

bool splitBlankSeparated(std::string_view record, std::vector<Field>* fields) {
  const char* p = record.data();
  const char* end = p + record.size();
  const auto endsField = [](char c) { return classOf(c) != ByteClass::field; };
  for (;;) {
    while (p != end && classOf(*p) == ByteClass::separator) ++p;
    // A '#' also ends the field it touches: "P1#old" gives P1 alone. Inside quotes it is text.
    if (p == end || classOf(*p) == ByteClass::comment) return true;
    Field& field = fields->emplace_back();
    const char* start = p;
    field.quoted = *p == '"';
    if (field.quoted) {
      // The unfinished field stays in the list; the next splitFields call clears it.
      if ((p = skipQuoted(p, end)) == nullptr) return false;
    } else {
      p = readNumber(p, end, endsField, &field.number, &field.value);
    }
    while (p != end && classOf(*p) == ByteClass::field) ++p;
    field.raw = std::string_view(start, static_cast<std::size_t>(p - start));
  }
}

bool splitDelimited(std::string_view record, char delimiter, std::vector<Field>* fields) {
  const char* p = record.data();
  const char* end = p + record.size();
  const auto endsField = [delimiter](char c) { return c == delimiter; };
  for (;;) {
    // The field is added before the end is tested, so empty ones count: "a,,b" has three fields,
    // "a," two and an empty record one.
    Field& field = fields->emplace_back();
    // A tab is a blank too, but where it is the delimiter it must end the field, so the skip below
    // stops at it.
    const char* start = p;
    while (p != end && isBlank(*p) && *p != delimiter) ++p;
    field.quoted = p != end && *p == '"';
    if (field.quoted) {
      if ((p = skipQuoted(p, end)) == nullptr) return false;
    } else if (p == start) {
      // Tried only when no blanks lead. Fields such as " 12" or "12 " keep number false even
      // though their text is a decimal.
      p = readNumber(p, end, endsField, &field.number, &field.value);
    }
    while (p != end && *p != delimiter) ++p;
    field.raw = std::string_view(start, static_cast<std::size_t>(p - start));
    if (p == end) return true;
    ++p;
  }
}

}  // namespace

bool splitFields(std::string_view record, Delimiter delimiter, std::vector<Field>* fields) {
  fields->clear();
  if (delimiter == Delimiter::blanks) return splitBlankSeparated(record, fields);
  return splitDelimited(record, static_cast<char>(delimiter), fields);
}

std::string_view fieldText(const Field& field, std::string* scratch) {
  std::string_view text = field.raw;
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  // Text after the closing quote, as in "a"b, makes the field come back as written, quotes
  // included.
  if (!field.quoted || text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  text = text.substr(1, text.size() - 2);
  if (text.find('"') == std::string_view::npos) return text;
  scratch->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    scratch->push_back(text[i]);
    // Keeps the first quote of a pair and skips the second: a""b becomes a"b.
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return *scratch;
}

Delimiter detectDelimiter(std::string_view record) {
  bool inQuotes = false, comma = false;
  for (const char c : record) {
    // A doubled quote switches the state twice and so leaves it as it was.
    if (c == '"') inQuotes = !inQuotes;
    if (inQuotes) continue;
    // A semicolon decides at once, whatever commas came before it: "1,5;2,5" is a semicolon table.
    if (c == ';') return Delimiter::semicolon;
    comma |= c == ',';
  }
  return comma ? Delimiter::comma : Delimiter::blanks;
}

char* writeField(char* out, std::string_view text, Delimiter delimiter) {
  // The blank-separated form is written without quotes, so the text must hold no separator or '#'
  // if it is to read back as one field.
  const bool needsQuotes = delimiter != Delimiter::blanks &&
                           (text.find('"') != std::string_view::npos ||
                            text.find(static_cast<char>(delimiter)) != std::string_view::npos);
  if (!needsQuotes)
    return static_cast<char*>(std::memcpy(out, text.data(), text.size())) + text.size();
  *out++ = '"';
  for (const char c : text) {
    if (c == '"') *out++ = '"';
    *out++ = c;
  }
  *out++ = '"';
  return out;
}

}  // namespace geocvt
