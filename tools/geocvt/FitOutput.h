// What the solve commands of the fits from control points (plane, height-fit)
// share: the options of the gross-error rules, the precision as text, and the
// JSON of the solution up to its points.
#pragma once

#include <span>
#include <string>

#include <CLI/CLI.hpp>

#include "SolutionJson.h"
#include "datum/LinearFit.h"
#include "datum/SystemRecord.h"

namespace geocvt {

// --detect[=2sigma|snooping] and --critical-value.
void addDetectOptions(CLI::App* solve, std::string* detect, double* criticalValue);
qageocvt::FitRule fitRuleOf(const std::string& detect);

// sigma0, the points used, the redundancy and the correlation matrix.
void printFitPrecision(const qageocvt::FitPrecision& precision, std::span<const char* const> names);

// The JSON's systems, figures and parameters; the caller adds the points.
SolutionJson fitJson(const char* maps, const qageocvt::SystemRecord& systems,
                     const qageocvt::FitPrecision& precision, double condition,
                     std::span<const char* const> names, std::span<const double> values);

}  // namespace geocvt
