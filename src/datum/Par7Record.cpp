#include "datum/Par7Record.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "geocvt/GeoConstants.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr const char* kMapsKey = "Maps";
constexpr const char* kMapsValue = "DestinationToSource";
constexpr const char* kForParametersKey = "ForParameters";
constexpr int kExactDecimals = 16;  // 17 significant digits: every double comes back
constexpr int kValueDecimals = 15;  // as the seven values are written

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
constexpr int kLargestCode = 99;

// The whole text as one number, or nothing.
std::optional<double> number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string oneLine(const std::string& name) {
  std::string line;
  for (const char c : name)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) line.push_back(c);
  return line;
}

std::string forParameters(const Par7Values& values) {
  std::string text;
  for (const double v : values)
    text += (text.empty() ? "" : " ") + formatExponent(v, kValueDecimals);
  return text;
}

std::optional<CoordinateSystemParameters> readSystem(const IniDocument& doc, const char* prefix,
                                                     std::string* problem) {
  CoordinateSystemParameters p;
  const auto valueOf = [&](const char* key) -> std::optional<double> {
    const std::string name = prefix + std::string(key);
    const std::optional<std::string> text = doc.value(kPar7RecordSection, name);
    const std::optional<double> value = text ? number(*text) : std::nullopt;
    if (!value) *problem = name + (text ? " is not a valid value" : " is missing");
    return value;
  };
  for (const CodeKey& key : kCodeKeys) {
    const std::optional<double> value = valueOf(key.name);
    if (!value) return std::nullopt;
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

CQaGeoCvt Par7Record::sourceSystem() const {
  return systemOf(source);
}
CQaGeoCvt Par7Record::destinationSystem() const {
  return systemOf(destination);
}
std::string Par7Record::describeSource() const {
  return described(sourceName, source);
}
std::string Par7Record::describeDestination() const {
  return described(destinationName, destination);
}

Par7RecordReading readPar7Record(const IniDocument& doc, const Par7Values& values) {
  if (!doc.hasSection(kPar7RecordSection)) return {};
  const auto damaged = [](const std::string& what) {
    return Par7RecordReading{
        std::nullopt, std::string("its [") + kPar7RecordSection + "] section is damaged: " + what};
  };
  if (doc.value(kPar7RecordSection, kMapsKey) != std::string(kMapsValue))
    return damaged(std::string(kMapsKey) + " is not " + kMapsValue);
  const std::optional<std::string> written = doc.value(kPar7RecordSection, kForParametersKey);
  if (!written) return damaged(std::string(kForParametersKey) + " is missing");
  std::istringstream in(*written);
  Par7Values recorded{};
  for (double& v : recorded) {
    std::string word;
    in >> word;
    const std::optional<double> value = number(word);
    if (!value) return damaged(std::string(kForParametersKey) + " does not hold seven numbers");
    v = *value;
  }
  if (recorded != values)
    return {std::nullopt,
            std::string("its [") + kPar7RecordSection +
                "] section was written for other values: the parameters were saved again by a "
                "program that keeps no record of the systems"};
  Par7Record record;
  std::string problem;
  const auto source = readSystem(doc, "Source", &problem);
  if (!source) return damaged(problem);
  const auto destination = readSystem(doc, "Destination", &problem);
  if (!destination) return damaged(problem);
  record.source = *source;
  record.destination = *destination;
  record.sourceName = oneLine(doc.value(kPar7RecordSection, "SourceName").value_or(""));
  record.destinationName = oneLine(doc.value(kPar7RecordSection, "DestinationName").value_or(""));
  return {record, {}};
}

void setPar7Record(IniDocument* doc, const Par7Record& record, const Par7Values& values) {
  doc->setValue(kPar7RecordSection, kMapsKey, kMapsValue);
  const auto system = [&](const char* prefix, const std::string& name,
                          const CoordinateSystemParameters& p) {
    doc->setValue(kPar7RecordSection, prefix + std::string("Name"), oneLine(name));
    for (const CodeKey& key : kCodeKeys)
      doc->setValue(kPar7RecordSection, prefix + std::string(key.name),
                    std::to_string(p.*key.field));
    for (const NumberKey& key : kNumberKeys)
      doc->setValue(
          kPar7RecordSection, prefix + std::string(key.name),
          formatExponent(key.angle ? p.*key.field * kRadToDeg : p.*key.field, kExactDecimals));
  };
  system("Source", record.sourceName, record.source);
  system("Destination", record.destinationName, record.destination);
  doc->setValue(kPar7RecordSection, kForParametersKey, forParameters(values));
}

bool savePar7File(const std::string& path, const Par7Values& values, const Par7Record* record) {
  auto doc = IniDocument::read(path);
  if (!doc) return false;
  setPar7Values(&*doc, values);
  if (record != nullptr) setPar7Record(&*doc, *record, values);
  return doc->writeTo(path);
}

}  // namespace qageocvt
