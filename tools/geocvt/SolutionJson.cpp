/*
 * Writes a solution as one JSON object, piece by piece with fprintf. The caller gets the systems
 * and figures from solutionJson, adds the parameters, correlation, points and skipped lines, and
 * passes the whole to writeSolutionJson. String members are escaped and doubles that are not
 * finite become null. The const char* members go out as they stand, so they must hold nothing that
 * JSON would need escaped.
 */
#include "SolutionJson.h"

#include <cmath>

#include "Utf8Text.h"

namespace geocvt {
namespace {

// A JSON number with every digit a double needs; null where JSON has no number.
std::string number(double v) {
  if (!std::isfinite(v)) return "null";
  // The longest results, such as -1.7976931348623157e+308, take 24 characters and fit with their
  // terminator.
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", v);
  return text;
}

// A JSON string (RFC 8259 section 7): quote, backslash and control characters
// escaped; a byte that is not part of well-formed UTF-8 becomes U+FFFD.
std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) {
      // A length of 0 means that no well-formed sequence starts here: this one byte is replaced
      // and the scan goes on at the next. For a length of 3, three bytes are copied and i moves by
      // 2, the loop adding the last step.
      const std::size_t n = utf8Length(s, i);
      out += n == 0 ? std::string("\xEF\xBF\xBD") : s.substr(i, n);
      if (n > 1) i += n - 1;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      // A tab becomes a backslash and u0009: six characters, which fit in the eight with the
      // terminator.
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string list(const std::vector<double>& values) {
  std::string text = "[";
  // The separator stands before every value but the first, so 1 and 2.5 give [1, 2.5] and no
  // values give [].
  for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + number(values[i]);
  return text + "]";
}

}  // namespace

SolutionJson solutionJson(const char* maps, const qageocvt::SystemRecord& systems, double sigma0,
                          int redundancy, double condition) {
  SolutionJson json;
  // Only the pointer is kept, so the text of maps must outlive the result.
  json.maps = maps;
  json.sourceName = systems.sourceName;
  json.sourceDescription = qageocvt::describeSystem(systems.sourceSystem());
  json.destinationName = systems.destinationName;
  json.destinationDescription = qageocvt::describeSystem(systems.destinationSystem());
  json.sigma0 = sigma0;
  json.redundancy = redundancy;
  json.condition = condition;
  return json;
}

void writeSolutionJson(std::FILE* out, const SolutionJson& s) {
  // The strings made by quoted() live until the end of the whole call, so their c_str() pointers
  // hold while it prints.
  std::fprintf(out,
               "{\n  \"maps\": \"%s\",\n  \"source\": {\"name\": %s, \"description\": %s},\n  "
               "\"destination\": {\"name\": %s, \"description\": %s},\n",
               s.maps, quoted(s.sourceName).c_str(), quoted(s.sourceDescription).c_str(),
               quoted(s.destinationName).c_str(), quoted(s.destinationDescription).c_str());
  std::fprintf(out, "  \"sigma0\": %s,\n  \"redundancy\": %d,\n  \"condition\": %s,\n",
               number(s.sigma0).c_str(), s.redundancy, number(s.condition).c_str());
  if (s.centre) std::fprintf(out, "  \"centre\": %s,\n", list(*s.centre).c_str());
  std::fprintf(out, "  \"parameters\": {\n");
  // JSON allows no comma after the last member, hence the test against the size; the correlation
  // rows and the points do the same.
  for (std::size_t i = 0; i < s.parameters.size(); ++i)
    std::fprintf(out, "    \"%s\": {\"value\": %s, \"std\": %s}%s\n", s.parameters[i].name,
                 number(s.parameters[i].value).c_str(), number(s.parameters[i].std).c_str(),
                 i + 1 < s.parameters.size() ? "," : "");
  std::fprintf(out, "  },\n  \"correlation\": [\n");
  for (std::size_t i = 0; i < s.correlation.size(); ++i)
    std::fprintf(out, "    %s%s\n", list(s.correlation[i]).c_str(),
                 i + 1 < s.correlation.size() ? "," : "");
  std::fprintf(out, "  ],\n  \"points\": [\n");
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    const SolutionJson::Point& point = s.points[i];
    std::fprintf(out, "    {\"id\": %s, \"residual\": %s, \"status\": \"%s\"}%s\n",
                 quoted(point.id).c_str(), point.residual ? list(*point.residual).c_str() : "null",
                 point.status, i + 1 < s.points.size() ? "," : "");
  }
  std::fprintf(out, "  ],\n  \"skipped\": [");
  // Here the comma and the line break come before each entry, so that an empty list closes as []
  // on the same line.
  for (std::size_t i = 0; i < s.skipped.size(); ++i)
    std::fprintf(out, "%s\n    {\"line\": %ld, \"reason\": %s}", i ? "," : "", s.skipped[i].number,
                 quoted(s.skipped[i].reason).c_str());
  std::fprintf(out, "%s]\n}\n", s.skipped.empty() ? "" : "\n  ");
}

}  // namespace geocvt
