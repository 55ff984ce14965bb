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
// names them; angles in degrees there.
enum class Field { ellipsoid, projection, a, b, originLatitude, centralMeridian, fe, fn, scale };
struct SystemKey {
  const char* name;
  Field field;
};
constexpr std::array<SystemKey, 9> kSystemKeys = {{
    {"Ellipsoid", Field::ellipsoid},
    {"Projectid", Field::projection},
    {"EllipsoA", Field::a},
    {"EllipsoB", Field::b},
    {"ProjectOriLat", Field::originLatitude},
    {"ProjectCenMeri", Field::centralMeridian},
    {"ProjectFalseEas", Field::fe},
    {"ProjectFalseNor", Field::fn},
    {"ProjectScale", Field::scale},
}};

double fieldValue(const CoordinateSystemParameters& p, Field field) {
  switch (field) {
    case Field::ellipsoid:
      return p.ellipsoid;
    case Field::projection:
      return p.projection;
    case Field::a:
      return p.semiMajorAxis;
    case Field::b:
      return p.semiMinorAxis;
    case Field::originLatitude:
      return p.originLatitude * kRadToDeg;
    case Field::centralMeridian:
      return p.centralMeridian * kRadToDeg;
    case Field::fe:
      return p.falseEasting;
    case Field::fn:
      return p.falseNorthing;
    case Field::scale:
      return p.scale;
  }
  return 0;
}

void setField(CoordinateSystemParameters* p, Field field, double value) {
  switch (field) {
    case Field::ellipsoid:
      p->ellipsoid = static_cast<int>(value);
      break;
    case Field::projection:
      p->projection = static_cast<int>(value);
      break;
    case Field::a:
      p->semiMajorAxis = value;
      break;
    case Field::b:
      p->semiMinorAxis = value;
      break;
    case Field::originLatitude:
      p->originLatitude = value * kDegToRad;
      break;
    case Field::centralMeridian:
      p->centralMeridian = value * kDegToRad;
      break;
    case Field::fe:
      p->falseEasting = value;
      break;
    case Field::fn:
      p->falseNorthing = value;
      break;
    case Field::scale:
      p->scale = value;
      break;
  }
}

bool isCode(Field field) {
  return field == Field::ellipsoid || field == Field::projection;
}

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
  for (const SystemKey& key : kSystemKeys) {
    const std::string name = prefix + std::string(key.name);
    const std::optional<std::string> text = doc.value(kPar7RecordSection, name);
    const std::optional<double> value = text ? number(*text) : std::nullopt;
    if (!value ||
        (isCode(key.field) && (*value != std::floor(*value) || *value < 0 || *value > 99))) {
      *problem = name + (text ? " is not a valid value" : " is missing");
      return std::nullopt;
    }
    setField(&p, key.field, *value);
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
                "] section was written for other values (the parameters were saved again by a "
                "program that keeps no record of the systems)"};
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
    for (const SystemKey& key : kSystemKeys) {
      const double value = fieldValue(p, key.field);
      doc->setValue(kPar7RecordSection, prefix + std::string(key.name),
                    isCode(key.field) ? std::to_string(static_cast<int>(value))
                                      : formatExponent(value, kExactDecimals));
    }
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
