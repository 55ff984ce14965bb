/*
 * Holds an INI file as a list of lines, each split into body and line ending, so that joining them
 * again gives back the bytes that were parsed. No index is kept: lookups and edits scan the lines
 * afresh, first for the section's range and then for the key inside it. An edit therefore changes
 * or inserts single lines and leaves the rest alone. Reading and writing the disk is left to the
 * FileIo helpers.
 */
#include "platform/IniDocument.h"

#include <strings.h>

#include <algorithm>

#include "platform/FileIo.h"

namespace qageocvt {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

bool sameName(std::string_view a, std::string_view b) {
  // The sizes are compared first because the views need not end in NUL and strncasecmp would
  // accept a mere prefix.
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The name of a section line ("[name]"), or nullopt for any other line.
std::optional<std::string_view> sectionName(std::string_view body) {
  const std::string_view line = trim(body);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // Text after the first ']' is ignored, so "[a] x" opens section "a", while "[a" is no section
  // line.
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// Both views point into the line's body and are valid only until that body changes.
struct KeyValue {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyValue> keyValue(std::string_view body) {
  // The first '=' splits the line: "a=b=c" has key "a" and value "b=c".
  const size_t equals = body.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyValue{trim(body.substr(0, equals)), trim(body.substr(equals + 1))};
}

// Puts value in place of a key line's value, keeping the key as the line spells
// it and the blanks around the value.
void replaceValue(std::string& body, std::string_view value) {
  // The body must contain '=', which findKey has ensured. For "k = old " the value spans 4 to 7,
  // giving "k = new ". For "k= " no value is found, so start and end are both the body's size and
  // the new value goes after the blank.
  const size_t equals = body.find('=');
  const size_t first = body.find_first_not_of(kBlanks, equals + 1);
  const size_t start = first == std::string::npos ? body.size() : first;
  const size_t last = body.find_last_not_of(kBlanks);
  const size_t end = last == std::string::npos || last < start ? start : last + 1;
  body.replace(start, end - start, value);
}

}  // namespace

std::optional<IniDocument> IniDocument::read(const std::string& path) {
  const FileReadResult file = readWholeFile(path, kMaxFileSize);
  if (file.status == FileReadStatus::missing) return IniDocument{};
  // Kept apart from the empty document of a missing file, so that a caller cannot edit and write
  // back over contents it never saw.
  if (file.status != FileReadStatus::ok) return std::nullopt;
  return parse(file.contents);
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument doc;
  while (!text.empty()) {
    const size_t nl = text.find('\n');
    Line line;
    if (nl == std::string_view::npos) {
      line.body = std::string(text);
      text = {};
    } else {
      // A '\r' counts as part of the ending only right before '\n'; elsewhere it stays in the
      // body.
      const bool crlf = nl > 0 && text[nl - 1] == '\r';
      line.body = std::string(text.substr(0, crlf ? nl - 1 : nl));
      line.end = crlf ? "\r\n" : "\n";
      text.remove_prefix(nl + 1);
    }
    doc.m_lines.push_back(std::move(line));
  }
  return doc;
}

std::optional<IniDocument::Range> IniDocument::findSection(std::string_view section) const {
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const auto name = sectionName(m_lines[i].body);
    if (!name || !sameName(*name, trim(section))) continue;
    // The range runs to the next section line of whatever name, or to the end of the file.
    size_t end = i + 1;
    while (end < m_lines.size() && !sectionName(m_lines[end].body)) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<size_t> IniDocument::findKey(const Range& range, std::string_view key) const {
  for (size_t i = range.header + 1; i < range.end; ++i) {
    const auto kv = keyValue(m_lines[i].body);
    if (kv && sameName(kv->key, trim(key))) return i;
  }
  return std::nullopt;
}

bool IniDocument::hasSection(std::string_view section) const {
  return findSection(section).has_value();
}

std::optional<std::string> IniDocument::value(std::string_view section,
                                              std::string_view key) const {
  const auto range = findSection(section);
  if (!range) return std::nullopt;
  const auto line = findKey(*range, key);
  if (!line) return std::nullopt;
  return std::string(keyValue(m_lines[*line].body)->value);
}

std::string IniDocument::valueOr(std::string_view section, std::string_view key,
                                 std::string_view defaultValue, size_t bufferSize) const {
  std::string text = value(section, key).value_or(std::string(trim(defaultValue)));
  // Without this test, bufferSize - 1 would wrap around. A size of 4 cuts "abcdef" to "abc".
  if (bufferSize == 0) return {};
  if (text.size() > bufferSize - 1) text.resize(bufferSize - 1);
  return text;
}

std::string IniDocument::newline() const {
  // The first line that has an ending decides, even in a file with mixed endings.
  for (const Line& line : m_lines)
    if (!line.end.empty()) return line.end;
  return "\n";
}

void IniDocument::setValue(std::string_view section, std::string_view key, std::string_view value) {
  const auto range = findSection(section);
  if (range) {
    if (const auto line = findKey(*range, key)) {
      replaceValue(m_lines[*line].body, value);
      return;
    }
  }
  // The key is trimmed but the value is stored as given; value() trims it when read.
  std::string body = std::string(trim(key)) + "=" + std::string(value);
  const std::string nl = newline();
  if (range) {
    // Steps back over trailing blank lines so they keep separating the sections. With the header
    // at 0, a key at 1, a blank at 2 and the next header at 3, the new key goes in at 2. The bound
    // keeps it below its own header.
    size_t last = range->end;
    while (last > range->header + 1 && trim(m_lines[last - 1].body).empty()) --last;
    // A last line without an ending needs one, or the new key would run on in the same line.
    if (m_lines[last - 1].end.empty()) m_lines[last - 1].end = nl;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(last), Line{std::move(body), nl});
    return;
  }
  if (!m_lines.empty() && m_lines.back().end.empty()) m_lines.back().end = nl;
  m_lines.push_back(Line{"[" + std::string(trim(section)) + "]", nl});
  m_lines.push_back(Line{std::move(body), nl});
}

std::string IniDocument::text() const {
  std::string out;
  for (const Line& line : m_lines) {
    out += line.body;
    out += line.end;
  }
  return out;
}

bool IniDocument::writeTo(const std::string& path) const {
  return replaceFile(path, text());
}

}  // namespace qageocvt
