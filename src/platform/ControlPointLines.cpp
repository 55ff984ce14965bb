/*
 * Sorts the lines of a control-point text file into candidate points and overlong lines, and
 * writes rows of fields back as text. The first line decides the form: the caller's isPoint is
 * asked first, and only then is a leading count tried with FieldScanner. The scanner keeps its
 * position in the line, so successive calls read successive fields.
 */
#include "platform/ControlPointLines.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/FileIo.h"

namespace qageocvt {
namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// The cast matters because isspace is undefined for negative values, which bytes above 127 have
// where char is signed.
bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// One line without its break; false at the end of the file. White space beyond
// kControlPointLineLength is dropped; a line with more than that comes back
// flagged and empty, its rest consumed.
bool readLine(FILE* file, std::string* line, bool* tooLong) {
  line->clear();
  *tooLong = false;
  int c = std::getc(file);
  // Only an end of file before any character ends the reading, so a last line without a break is
  // still returned.
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(file)) {
    if (line->size() < kControlPointLineLength)
      line->push_back(static_cast<char>(c));
    else if (!isBlank(static_cast<char>(c)))
      *tooLong = true;
  }
  if (*tooLong) line->clear();
  return true;
}

}  // namespace

void FieldScanner::skipBlanks() {
  while (m_at < m_line.size() && isBlank(m_line[m_at])) ++m_at;
}

bool FieldScanner::word(std::string* out) {
  skipBlanks();
  const std::size_t start = m_at;
  while (m_at < m_line.size() && !isBlank(m_line[m_at]) && m_line[m_at] != '\0') ++m_at;
  // A failed read leaves *out as it was.
  if (m_at == start) return false;
  out->assign(m_line.substr(start, m_at - start));
  return true;
}

bool FieldScanner::real(double* out) {
  skipBlanks();
  // strtod needs a terminated text; a field is short, so copy what is left.
  const std::string rest(m_line.substr(m_at));
  char* end = nullptr;
  *out = std::strtod(rest.c_str(), &end);
  // No characters used means no number. Otherwise scanning goes on right behind the number:
  // "12.5abc" gives 12.5 and leaves "abc" for the next field.
  if (end == rest.c_str()) return false;
  m_at += static_cast<std::size_t>(end - rest.c_str());
  return true;
}

bool FieldScanner::integer(int* out) {
  skipBlanks();
  const std::string rest(m_line.substr(m_at));
  char* end = nullptr;
  // strtol stops at the limits of long and the clamp then at those of int, so 3000000000 becomes
  // 2147483647.
  const long value = std::strtol(rest.c_str(), &end, 10);
  if (end == rest.c_str()) return false;
  *out = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
  m_at += static_cast<std::size_t>(end - rest.c_str());
  return true;
}

std::optional<ControlPointLines> readControlPointLines(const char* path,
                                                       bool (*isPoint)(std::string_view line)) {
  File file(path ? std::fopen(path, "r") : nullptr, &std::fclose);
  if (!file) return std::nullopt;

  ControlPointLines result;
  std::string line;
  bool tooLong = false;
  long number = 1;
  // An empty file gives an unrecognised result, not nullopt.
  if (!readLine(file.get(), &line, &tooLong)) return result;

  // Files the current line under number, which must therefore be advanced before each further
  // call.
  auto take = [&] {
    if (tooLong)
      result.overlong.push_back(number);
    else
      result.lines.push_back({number, line});
  };
  int count = 0;
  // The point test has to come first: a point line starting with "3 " would otherwise pass as a
  // count of 3. An overlong first line fits neither form.
  if (!tooLong && isPoint(line)) {
    result.recognised = true;
    take();
    while (readLine(file.get(), &line, &tooLong)) {
      ++number;
      take();
    }
  } else if (!tooLong && FieldScanner(line).integer(&count)) {
    result.recognised = true;
    // The count is tested before reading, so no line beyond it is consumed. A zero or negative
    // count reads none, yet the file is recognised.
    for (int k = 0; k < count && readLine(file.get(), &line, &tooLong); ++k) {
      ++number;
      take();
    }
  }
  return result;
}

bool writeControlPointLines(const char* path, const std::vector<std::vector<std::string>>& rows) {
  if (path == nullptr) return false;
  std::string text;
  for (const auto& fields : rows) {
    for (const std::string& field : fields) {
      text += field;
      text += " \t";
    }
    text += '\n';
  }
  return replaceFile(path, text);
}

}  // namespace qageocvt
