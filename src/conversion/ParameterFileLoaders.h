// Loading the parameter files that a conversion is made of: coordinate systems
// (.gcd), seven parameters and height grids. Each loader refuses what the
// classes' own Load4File would quietly take as defaults, and explains a refusal
// in *error, naming the file.
#pragma once

#include <optional>
#include <string>

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Record.h"
#include "geocvt/ParallelPacking.h"

namespace qageocvt {

// A file with a [GeoCvtInf] section whose every value the library takes as
// written (not a default in place of a rejected value, nor a non-finite number).
// When lambertParallels is not null it receives the standard parallels in
// degrees as the converter took them (meaningful for the Lambert kind only).
bool loadCoordinateSystem(const std::string& path, CQaGeoCvt* cvt, std::string* error,
                          StandardParallels* lambertParallels = nullptr);

// Seven parameters with what their file records of the systems they were
// solved between.
struct DatumParameters {
  CQaPar7Cvt par7;
  std::optional<Par7Record> record;
  std::string recordProblem;  // why a record in the file is not used (damaged, stale)
  std::string name;           // the file it came from, for messages
  // The centre they were solved about (Par7Centre.h): the same transformation,
  // exported about it.
  std::optional<Par7Centre> centre;
  std::string centreProblem;  // why a centre in the file is not used
};

// The [Param7Inf] section (or the older binary layout), and the record beside
// it. A text file without the section is refused rather than read as the
// identity.
bool loadDatumParameters(const std::string& path, DatumParameters* parameters, std::string* error);

// A GeoID file that holds a grid.
bool loadHeightGrid(const std::string& path, CQaAltCvt* grid, std::string* error);

}  // namespace qageocvt
