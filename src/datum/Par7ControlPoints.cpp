/*
 * Reads a control-point file in two steps: readControlPointLines() splits it into lines, judging
 * the layout with startsLikeAPoint(), and point() then parses each line in full. A line that fails
 * is recorded with a reason unless it is blank or a comment, and reading goes on with the next.
 */
#include "datum/Par7ControlPoints.h"

#include "platform/ControlPointLines.h"

namespace qageocvt {
namespace {

constexpr const char* kFields[] = {"ID", "srcX", "srcY", "srcZ", "desX", "desY", "desZ"};

// Asks for four of the seven fields only, so a first line such as "P1 1 2 3" still marks a plain
// file and is then reported as malformed.
bool startsLikeAPoint(std::string_view line) {
  FieldScanner scan(line);
  std::string id;
  double v = 0;
  return scan.word(&id) && scan.real(&v) && scan.real(&v) && scan.real(&v);
}

std::optional<Par7ControlPoint> point(std::string_view line) {
  FieldScanner scan(line);
  Par7ControlPoint p;
  double* values[] = {&p.source.x,      &p.source.y,      &p.source.z,
                      &p.destination.x, &p.destination.y, &p.destination.z};
  if (!scan.word(&p.id)) return std::nullopt;
  for (double* value : values)
    if (!scan.real(value)) return std::nullopt;
  return p;
}

}  // namespace

std::optional<Par7ControlPointFile> loadPar7ControlPoints(const std::string& path) {
  const auto lines = readControlPointLines(path.c_str(), &startsLikeAPoint);
  if (!lines || !lines->recognised) return std::nullopt;
  Par7ControlPointFile file;
  file.overlongLines = lines->overlong;
  for (const ControlPointLine& line : lines->lines) {
    if (auto p = point(line.text))
      file.points.push_back(std::move(*p));
    else if (!isBlankOrComment(line.text))
      file.malformedLines.push_back({line.number, malformedReason(line.text, kFields)});
  }
  return file;
}

}  // namespace qageocvt
