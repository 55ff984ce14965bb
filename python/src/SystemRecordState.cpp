/*
 * Turns the optional record of solved systems into a Python tuple or None and back; recordState
 * and recordFrom mirror each other through the field order of RecordState.
 */
#include "SystemRecordState.h"

#include <pybind11/stl.h>

#include "geocvt/CoordinateSystemParameters.h"

namespace py = pybind11;

namespace qageocvt::python {

py::object recordState(const std::optional<SystemRecord>& record) {
  if (!record) return py::none();
  return py::cast(RecordState{record->sourceName, record->sourceSystem(), record->destinationName,
                              record->destinationSystem()});
}

std::optional<SystemRecord> recordFrom(const py::object& state) {
  if (state.is_none()) return std::nullopt;
  // The names bound here follow RecordState by position only: source and destination have equal
  // types, so a swap would still compile.
  const auto [sourceName, source, destinationName, destination] = state.cast<RecordState>();
  return SystemRecord{sourceName, parametersOf(source), destinationName, parametersOf(destination)};
}

std::optional<SystemRecord> solvedBetween(const CQaGeoCvt* source, const CQaGeoCvt* destination) {
  if (!source || !destination) return std::nullopt;
  return SystemRecord{"", parametersOf(*source), "", parametersOf(*destination)};
}

}  // namespace qageocvt::python
