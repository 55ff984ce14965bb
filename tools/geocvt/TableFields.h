// The fields of one record of a point table. Between fields stands one
// delimiter (comma, semicolon or tab: an empty field is a field), or, in the
// blank-separated form of older point files, any run of blanks, tabs and commas,
// where '#' ends the content. A field that begins with '"' is quoted as RFC 4180
// writes it: delimiters and line breaks inside it are text and "" is one quote.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace geocvt {

enum class Delimiter : char { blanks = ' ', comma = ',', semicolon = ';', tab = '\t' };

struct Field {
  std::string_view raw;  // as the record holds it, quotes and blanks included
  bool quoted = false;
  // Most fields are plain decimals, read as the field is found: then number
  // is set and value holds it (as parseDecimal reads the field's text).
  bool number = false;
  double value = 0;
};

// False when the record ends inside a quoted field: it goes on in the next line.
bool splitFields(std::string_view record, Delimiter delimiter, std::vector<Field>* fields);

// The field's text: without the blanks around it and, for a quoted field,
// without its quotes and with "" read as one quote (kept in *scratch then).
std::string_view fieldText(const Field& field, std::string* scratch);

// The delimiter a table's first record suggests: ';' or ',' where one stands
// outside quotes, else blanks (which tabs are too: a tab-delimited table is
// only taken as such on request, since files that mix tabs and blanks abound).
Delimiter detectDelimiter(std::string_view record);

// Writes text as a field of a table with this delimiter into out (room for
// 2 * size + 2) and returns the end: in a delimited table quoted, with its
// quotes doubled, where it holds a quote or the delimiter.
char* writeField(char* out, std::string_view text, Delimiter delimiter);

}  // namespace geocvt
