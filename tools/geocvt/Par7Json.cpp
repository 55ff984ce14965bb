#include "Par7Json.h"

#include "Utf8Text.h"

#include <cmath>
#include <string>

namespace geocvt {
namespace {

constexpr const char* kNames[7] = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale"};

// A JSON number with every digit a double needs; null where JSON has no number.
std::string number(double v) {
  if (!std::isfinite(v)) return "null";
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
      const std::size_t n = utf8Length(s, i);
      out += n == 0 ? std::string("\xEF\xBF\xBD") : s.substr(i, n);
      if (n > 1) i += n - 1;
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

const char* par7UseName(qageocvt::Par7PointUse use) {
  switch (use) {
    case qageocvt::Par7PointUse::used:
      return "used";
    case qageocvt::Par7PointUse::dropped:
      return "dropped";
    case qageocvt::Par7PointUse::unusable:
      return "unusable";
    case qageocvt::Par7PointUse::incomplete:
      break;
  }
  return "incomplete";
}

void writePar7Json(std::FILE* out, const CQaPar7Cvt& parameters,
                   const qageocvt::Par7Record& systems, const qageocvt::Par7Calculation& result,
                   std::span<const qageocvt::Par7ControlPoint> points,
                   std::span<const qageocvt::MalformedLine> skipped) {
  double v[7] = {};
  parameters.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  const QaPar7Precision& p = result.precision;
  std::fprintf(out,
               "{\n  \"maps\": \"destination_to_source\",\n  \"source\": {\"name\": %s, "
               "\"description\": %s},\n  \"destination\": {\"name\": %s, \"description\": %s},\n",
               quoted(systems.sourceName).c_str(),
               quoted(qageocvt::describeSystem(systems.sourceSystem())).c_str(),
               quoted(systems.destinationName).c_str(),
               quoted(qageocvt::describeSystem(systems.destinationSystem())).c_str());
  std::fprintf(out,
               "  \"sigma0\": %s,\n  \"redundancy\": %d,\n  \"condition\": %s,\n  "
               "\"parameters\": {\n",
               number(p.sigma0).c_str(), p.redundancy, number(result.condition).c_str());
  for (int i = 0; i < 7; ++i)
    std::fprintf(out, "    \"%s\": {\"value\": %s, \"std\": %s}%s\n", kNames[i],
                 number(v[i]).c_str(), number(p.std[i]).c_str(), i < 6 ? "," : "");
  std::fprintf(out, "  },\n  \"correlation\": [\n");
  for (int i = 0; i < 7; ++i) {
    std::fprintf(out, "    [");
    for (int j = 0; j < 7; ++j)
      std::fprintf(out, "%s%s", number(p.correlation[i][j]).c_str(), j < 6 ? ", " : "");
    std::fprintf(out, "]%s\n", i < 6 ? "," : "");
  }
  std::fprintf(out, "  ],\n  \"points\": [\n");
  for (std::size_t i = 0; i < points.size(); ++i) {
    const qageocvt::Par7PointResult& point = result.points[i];
    const std::string residual = point.residual ? "[" + number(point.residual->x) + ", " +
                                                      number(point.residual->y) + ", " +
                                                      number(point.residual->z) + "]"
                                                : "null";
    std::fprintf(out, "    {\"id\": %s, \"residual\": %s, \"status\": \"%s\"}%s\n",
                 quoted(points[i].id).c_str(), residual.c_str(), par7UseName(point.use),
                 i + 1 < points.size() ? "," : "");
  }
  std::fprintf(out, "  ],\n  \"skipped\": [");
  for (std::size_t i = 0; i < skipped.size(); ++i)
    std::fprintf(out, "%s\n    {\"line\": %ld, \"reason\": %s}", i ? "," : "", skipped[i].number,
                 quoted(skipped[i].reason).c_str());
  std::fprintf(out, "%s]\n}\n", skipped.empty() ? "" : "\n  ");
}

}  // namespace geocvt
