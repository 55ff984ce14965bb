// The record of the systems parameters were solved between, as Python sees it
// and as it pickles: (source name, source CoordinateSystem, destination name,
// destination CoordinateSystem), or None for parameters that know no systems.
#pragma once

#include <optional>
#include <string>
#include <tuple>

#include <pybind11/pybind11.h>
#include <qageocvt/QaGeoCvt.h>

#include "datum/SystemRecord.h"

namespace qageocvt::python {

using RecordState = std::tuple<std::string, CQaGeoCvt, std::string, CQaGeoCvt>;

pybind11::object recordState(const std::optional<SystemRecord>& record);
std::optional<SystemRecord> recordFrom(const pybind11::object& state);

// The record of a solve between two given systems (names unknown), or nothing
// when either is not given.
std::optional<SystemRecord> solvedBetween(const CQaGeoCvt* source, const CQaGeoCvt* destination);

}  // namespace qageocvt::python
