/*
 * Writes and reads the section that ties solved parameters to the two coordinate systems they were
 * solved between. Two key tables drive both directions, so writer and reader agree on names and
 * angle units. Reading checks the section, the Maps value and the recorded parameter values before
 * it parses the source and the destination system, and the first failure ends it with a message.
 * The record's own methods build a new CQaGeoCvt from the stored parameters on each call.
 */
#include "datum/SystemRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "geocvt/GeoConstants.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr const char* kMapsKey = "Maps";
constexpr const char* kForParametersKey = "ForParameters";
constexpr int kExactDecimals = 16;  // 17 significant digits: every double comes back
constexpr int kValueDecimals = 15;  // as the parameters' values are written

// The coordinate-system keys kept for each system, as a [GeoCvtInf] section
// names them: two codes, then numbers (angles in degrees in the file).
struct CodeKey {
  const char* name;
  int CoordinateSystemParameters::*field;
};
constexpr std::array<CodeKey, 2> kCodeKeys = {{
    {"Ellipsoid", &CoordinateSystemParameters::ellipsoid},
    {"Projectid", &CoordinateSystemParameters::projection},
}};
struct NumberKey {
  const char* name;
  double CoordinateSystemParameters::*field;
  bool angle;  // radians in the field, degrees in the file
};
constexpr std::array<NumberKey, 7> kNumberKeys = {{
    {"EllipsoA", &CoordinateSystemParameters::semiMajorAxis, false},
    {"EllipsoB", &CoordinateSystemParameters::semiMinorAxis, false},
    {"ProjectOriLat", &CoordinateSystemParameters::originLatitude, true},
    {"ProjectCenMeri", &CoordinateSystemParameters::centralMeridian, true},
    {"ProjectFalseEas", &CoordinateSystemParameters::falseEasting, false},
    {"ProjectFalseNor", &CoordinateSystemParameters::falseNorthing, false},
    {"ProjectScale", &CoordinateSystemParameters::scale, false},
}};
// The limit also keeps the cast to int in readSystem within range.
constexpr int kLargestCode = 99;

// Drops control characters, so a line break inside a name cannot split the INI entry. The cast
// keeps bytes from 0x80 up, which would compare as negative where char is signed.
std::string oneLine(const std::string& name) {
  std::string line;
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) line.push_back(c);
  return line;
}

std::string forParameters(std::span<const double> values) {
  std::string text;
  for (const double v : values)
    text += (text.empty() ? "" : " ") + formatExponent(v, kValueDecimals);
  return text;
}

// Stops at the first key that is missing or invalid and names it in *problem with its prefix, as
// in SourceEllipsoid; *problem is left alone on success.
std::optional<CoordinateSystemParameters> readSystem(const IniDocument& doc, const char* section,
                                                     const char* prefix, std::string* problem) {
  CoordinateSystemParameters p;
  const auto valueOf = [&](const char* key) -> std::optional<double> {
    const std::string name = prefix + std::string(key);
    const std::optional<std::string> text = doc.value(section, name);
    const std::optional<double> value = text ? wholeNumber(*text) : std::nullopt;
    if (!value) *problem = name + (text ? " is not a valid value" : " is missing");
    return value;
  };
  for (const CodeKey& key : kCodeKeys) {
    const std::optional<double> value = valueOf(key.name);
    if (!value) return std::nullopt;
    // Codes are parsed as doubles, so 1.5, -1 and 100 are refused here, while 1.0 passes as 1.
    if (*value != std::floor(*value) || *value < 0 || *value > kLargestCode) {
      *problem = prefix + std::string(key.name) + " is not a valid value";
      return std::nullopt;
    }
    p.*key.field = static_cast<int>(*value);
  }
  for (const NumberKey& key : kNumberKeys) {
    const std::optional<double> value = valueOf(key.name);
    if (!value) return std::nullopt;
    p.*key.field = key.angle ? *value * kDegToRad : *value;
  }
  return p;
}

CQaGeoCvt systemOf(const CoordinateSystemParameters& parameters) {
  CQaGeoCvt cvt;
  setParameters(&cvt, parameters);
  return cvt;
}

std::string described(const std::string& name, const CoordinateSystemParameters& parameters) {
  const std::string description = describeSystem(systemOf(parameters));
  return name.empty() ? description : name + " (" + description + ")";
}

}  // namespace

// Fractions pass, since it is the text that must be used up whole: "1.5" gives 1.5, while "12m",
// "12 " with its trailing space, and the overflowing "1e999" give nothing.
std::optional<double> wholeNumber(const std::string& text) {
  // Empty text needs its own test: strtod would return 0 with end already at the terminator, which
  // looks like success.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

CQaGeoCvt SystemRecord::sourceSystem() const {
  return systemOf(source);
}
CQaGeoCvt SystemRecord::destinationSystem() const {
  return systemOf(destination);
}
std::string SystemRecord::describeSource() const {
  return described(sourceName, source);
}
std::string SystemRecord::describeDestination() const {
  return described(destinationName, destination);
}

// The values must be the parameters as read from the same document, in the order they were
// written, because they decide whether the record is stale.
SystemRecordReading readSystemRecord(const IniDocument& doc, const SystemRecordLayout& layout,
                                     std::span<const double> values) {
  const char* section = layout.section;
  // No section is a normal case, not damage: record and problem both come back empty.
  if (!doc.hasSection(section)) return {};
  const auto damaged = [&](const std::string& what) {
    return SystemRecordReading{std::nullopt,
                               std::string("its [") + section + "] section is damaged: " + what};
  };
  // A missing Maps key is refused here too, since an empty optional is unequal to any string.
  if (doc.value(section, kMapsKey) != std::string(layout.maps))
    return damaged(std::string(kMapsKey) + " is not " + layout.maps);
  const std::optional<std::string> written = doc.value(section, kForParametersKey);
  if (!written) return damaged(std::string(kForParametersKey) + " is missing");
  std::istringstream in(*written);
  // The caller's values set how many numbers are expected, four for the plane parameters.
  std::vector<double> recorded(values.size());
  for (double& v : recorded) {
    // A fresh word for each number stays empty when the text runs out, and wholeNumber then
    // refuses it, so too few numbers count as damage.
    std::string word;
    in >> word;
    const std::optional<double> value = wholeNumber(word);
    if (!value)
      return damaged(std::string(kForParametersKey) + " does not hold " + layout.count +
                     " numbers");
    v = *value;
  }
  // Exact equality works because both sides were parsed from text with the same 15 decimals: 0.1 +
  // 0.2 is written as 0.3 in both places and reads back as 0.3 from both. Testing this before the
  // systems reports a stale record as stale even when its system keys are damaged.
  if (!std::equal(recorded.begin(), recorded.end(), values.begin()))
    return {std::nullopt,
            std::string("its [") + section +
                "] section was written for other values: the parameters were saved again by a "
                "program that keeps no record of the systems"};
  SystemRecord record;
  std::string problem;
  const auto source = readSystem(doc, section, "Source", &problem);
  if (!source) return damaged(problem);
  const auto destination = readSystem(doc, section, "Destination", &problem);
  if (!destination) return damaged(problem);
  record.source = *source;
  record.destination = *destination;
  // A missing name is accepted as empty, and the describe methods then give the system's
  // description alone.
  record.sourceName = oneLine(doc.value(section, "SourceName").value_or(""));
  record.destinationName = oneLine(doc.value(section, "DestinationName").value_or(""));
  return {record, {}};
}

// Changes only the document in memory. The caller writes the file, so parameters and record can
// reach it in one write.
void setSystemRecord(IniDocument* doc, const SystemRecordLayout& layout, const SystemRecord& record,
                     std::span<const double> values) {
  const char* section = layout.section;
  doc->setValue(section, kMapsKey, layout.maps);
  const auto system = [&](const char* prefix, const std::string& name,
                          const CoordinateSystemParameters& p) {
    doc->setValue(section, prefix + std::string("Name"), oneLine(name));
    for (const CodeKey& key : kCodeKeys)
      doc->setValue(section, prefix + std::string(key.name), std::to_string(p.*key.field));
    // Angles are converted to degrees here and back in readSystem, so their last bits may change;
    // the other numbers return exactly.
    for (const NumberKey& key : kNumberKeys)
      doc->setValue(
          section, prefix + std::string(key.name),
          formatExponent(key.angle ? p.*key.field * kRadToDeg : p.*key.field, kExactDecimals));
  };
  system("Source", record.sourceName, record.source);
  system("Destination", record.destinationName, record.destination);
  doc->setValue(section, kForParametersKey, forParameters(values));
}

}  // namespace qageocvt
