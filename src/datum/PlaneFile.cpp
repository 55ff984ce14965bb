/*
 * Moves the four plane parameters between PlaneSimilarity and an INI file. Saving edits the
 * document already on disk and writes it back whole; loading fills its output only after all four
 * values have parsed. The order of values() ties each number to its key name in both directions.
 */
#include "datum/PlaneFile.h"

#include "datum/ParameterSection.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr int kValueDecimals = 15;  // "%.15e", as the seven-parameter file

}  // namespace

bool savePlaneFile(const std::string& path, const PlaneSimilarity& parameters,
                   const SystemRecord* record) {
  auto doc = IniDocument::read(path);
  if (!doc) return false;
  const auto values = parameters.values();
  for (int i = 0; i < kPlaneParameterCount; ++i)
    doc->setValue(kPlaneSection, kPlaneParameterNames[i],
                  formatExponent(values[i], kValueDecimals));
  // With a null record, a record section already in the document stays as it was, and the next
  // load compares its ForParameters with the new values.
  if (record != nullptr) setSystemRecord(&*doc, kPlaneRecordLayout, *record, values);
  return doc->writeTo(path);
}

bool loadPlaneFile(const std::string& path, PlaneParameters* parameters, std::string* error) {
  const std::string file = "plane-parameter file " + path;
  const auto doc = readParameterSection(path, kPlaneSection, file, error);
  if (!doc) return false;
  std::array<double, kPlaneParameterCount> values{};
  for (int i = 0; i < kPlaneParameterCount; ++i)
    if (!readParameterValue(*doc, kPlaneSection, kPlaneParameterNames[i], file, &values[i], error))
      return false;
  // A damaged or stale record does not fail the load: record stays empty and recordProblem says
  // why.
  const SystemRecordReading reading = readSystemRecord(*doc, kPlaneRecordLayout, values);
  parameters->similarity = PlaneSimilarity::of(values);
  parameters->record = reading.record;
  parameters->recordProblem = reading.problem;
  parameters->name = path;
  return true;
}

}  // namespace qageocvt
