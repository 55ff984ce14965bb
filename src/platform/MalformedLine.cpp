/*
 * Explains in words why a control-point line could not be read. malformedReason cuts the line into
 * blank-separated words, checks that there are enough of them, then tests each word after the
 * first as a number and reports the first failure it meets.
 */
#include "platform/MalformedLine.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace qageocvt {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

// The views point into the caller's line, so they hold only while its text does. Runs of blanks
// count as one separator.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t at = line.find_first_not_of(kBlanks); at != std::string_view::npos;) {
    // The last word has no blank after it: find_first_of gives npos, which min turns into the
    // line's length.
    const std::size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    out.push_back(line.substr(at, end - at));
    at = line.find_first_not_of(kBlanks, end);
  }
  return out;
}

bool isNumber(std::string_view word) {
  const std::string text(word);
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  // The whole word must be consumed: "12.5x" stops at the x and fails, while "1e3" passes.
  return end != text.c_str() && *end == '\0';
}

}  // namespace

bool isBlankOrComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  return first == std::string_view::npos || line[first] == '#';
}

std::string malformedReason(std::string_view line, std::span<const char* const> fields) {
  const std::vector<std::string_view> found = words(line);
  if (found.size() < fields.size()) {
    std::string names;
    for (const char* name : fields) names += (names.empty() ? "" : " ") + std::string(name);
    return std::to_string(found.size()) + (found.size() == 1 ? " field" : " fields") + " where " +
           std::to_string(fields.size()) + " are needed (" + names +
           ", blanks or tabs between them)";
  }
  // Starts at 1 because field 0 is an ID and may be any text.
  for (std::size_t i = 1; i < fields.size(); ++i)
    if (!isNumber(found[i]))
      return std::string(fields[i]) + " \"" + std::string(found[i]) + "\" is not a number";
  return "not a point line";
}

}  // namespace qageocvt
