/*
 * Reads the control points and derives a grid spacing from their extent. One parser serves both as
 * the test given to the line reader and as the converter of the lines that come back, so the two
 * cannot disagree on what a point is.
 */
#include "height/HeightPointFile.h"

#include <algorithm>
#include <cmath>

#include "platform/ControlPointLines.h"

namespace qageocvt {
namespace {

constexpr double kSpacingDivisor = 30;
constexpr double kSpacingStep = 100000;
constexpr double kMinSpacing = 0.0001;
constexpr const char* kFields[] = {"ID", "GrdX", "GrdY", "GrdZ", "AltZ"};

std::optional<HeightControlPoint> point(std::string_view line) {
  FieldScanner scan(line);
  HeightControlPoint p;
  // Scanning stops at the first field that fails, and text after the fifth field is not examined
  // here.
  if (scan.word(&p.id) && scan.real(&p.grdX) && scan.real(&p.grdY) && scan.real(&p.grdZ) &&
      scan.real(&p.altZ))
    return p;
  return std::nullopt;
}

bool isPoint(std::string_view line) {
  return point(line).has_value();
}

}  // namespace

double defaultGridSpacing(const PlaneExtent& extent) {
  double s = std::min((extent.maxX - extent.minX) / kSpacingDivisor,
                      (extent.maxY - extent.minY) / kSpacingDivisor);
  // Sides of 100 and 200 give 3.33, cut to 3; a smaller side of 0.05 gives 0.001667, cut to
  // 0.00166.
  s = s > 1 ? std::trunc(s) : std::trunc(s * kSpacingStep) / kSpacingStep;
  // A NaN fails this comparison and so also yields the minimum.
  return s >= kMinSpacing ? s : kMinSpacing;
}

std::optional<HeightPointFile> readHeightPointFile(const char* path) {
  const auto lines = readControlPointLines(path, &isPoint);
  if (!lines) return std::nullopt;
  HeightPointFile file;
  file.recognised = lines->recognised;
  file.overlongLines = lines->overlong;
  PlaneExtent extent;
  for (const ControlPointLine& line : lines->lines) {
    if (auto p = point(line.text)) {
      extent.add(p->grdX, p->grdY);
      file.points.push_back(std::move(*p));
    } else if (!isBlankOrComment(line.text)) {
      file.malformedLines.push_back({line.number, malformedReason(line.text, kFields)});
    }
  }
  file.spacing = defaultGridSpacing(extent);
  return file;
}

}  // namespace qageocvt
