/*
 * Writes a fitted height surface into one section of an INI document and reads it back, together
 * with an optional record of its coordinate system. Saving and loading both take their numbers
 * through frameOf and valuesOf, so keys, values and the numbers the record is tied to stay in one
 * order. Saving edits the document already at the path and writes it out at the end; loading fills
 * a local surface and hands it over only when every key has been read.
 */
#include "height/HeightSurfaceFile.h"

#include "datum/ParameterSection.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr int kValueDecimals = 15;  // "%.15e", as the seven-parameter file
constexpr const char* kSurfaceKey = "Surface";
constexpr const char* kPlane = "plane";
constexpr const char* kQuadratic = "quadratic";
constexpr std::array<const char*, 4> kFrameKeys = {"CentreX", "CentreY", "MetresPerX",
                                                   "MetresPerY"};

// The order must match kFrameKeys, because both are walked with one index. The pointers refer into
// *s and hold only while it lives.
std::array<double*, 4> frameOf(HeightSurface* s) {
  return {&s->centreX, &s->centreY, &s->metresPerX, &s->metresPerY};
}

// The numbers a record is written for: the frame, then the kind's coefficients.
std::vector<double> valuesOf(HeightSurface surface) {
  std::vector<double> values;
  for (const double* v : frameOf(&surface)) values.push_back(*v);
  for (int i = 0; i < surfaceTerms(surface.kind); ++i) values.push_back(surface.coefficients[i]);
  return values;
}

}  // namespace

bool saveHeightSurfaceFile(const std::string& path, const HeightSurface& surface,
                           const SystemRecord* record) {
  auto doc = IniDocument::read(path);
  if (!doc) return false;
  doc->setValue(kHeightFitSection, kSurfaceKey,
                surface.kind == SurfaceKind::plane ? kPlane : kQuadratic);
  const std::vector<double> values = valuesOf(surface);
  // The frame takes the first four indices and the coefficients the rest, so index 5 is written
  // under kSurfaceTermNames[1].
  for (std::size_t i = 0; i < values.size(); ++i)
    doc->setValue(kHeightFitSection,
                  i < kFrameKeys.size() ? kFrameKeys[i] : kSurfaceTermNames[i - kFrameKeys.size()],
                  formatExponent(values[i], kValueDecimals));
  if (record != nullptr) setSystemRecord(&*doc, kHeightFitRecordLayout, *record, values);
  return doc->writeTo(path);
}

bool loadHeightSurfaceFile(const std::string& path, HeightSurfaceParameters* parameters,
                           std::string* error) {
  const std::string file = "height-surface file " + path;
  const auto doc = readParameterSection(path, kHeightFitSection, file, error);
  if (!doc) return false;
  HeightSurface surface;
  const std::string kind = doc->value(kHeightFitSection, kSurfaceKey).value_or("");
  if (kind != kPlane && kind != kQuadratic) {
    *error = file + ": " + kSurfaceKey + " is not " + kPlane + " or " + kQuadratic;
    return false;
  }
  // Only the two known words get this far, so anything but plane is quadratic. The kind must be
  // set before the coefficients are read, since surfaceTerms takes their number from it.
  surface.kind = kind == kPlane ? SurfaceKind::plane : SurfaceKind::quadratic;
  const auto read = [&](const char* key, double* value) {
    return readParameterValue(*doc, kHeightFitSection, key, file, value, error);
  };
  const std::array<double*, 4> frame = frameOf(&surface);
  for (std::size_t i = 0; i < frame.size(); ++i)
    if (!read(kFrameKeys[i], frame[i])) return false;
  for (int i = 0; i < surfaceTerms(surface.kind); ++i)
    if (!read(kSurfaceTermNames[i], &surface.coefficients[i])) return false;
  // A record that cannot be used does not fail the load: the surface is still returned, with the
  // reason in recordProblem.
  const SystemRecordReading reading =
      readSystemRecord(*doc, kHeightFitRecordLayout, valuesOf(surface));
  parameters->surface = surface;
  parameters->record = reading.record;
  parameters->recordProblem = reading.problem;
  parameters->name = path;
  return true;
}

}  // namespace qageocvt
