// Loading the parameter files that geocvt's commands name: coordinate systems
// (.gcd), seven parameters and height grids. Each loader refuses what the
// library would quietly take as defaults, and explains a refusal in *error.
#pragma once

#include <string>

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "geocvt/ParallelPacking.h"

namespace geocvt {

// A file with a [GeoCvtInf] section whose every value the library takes as
// written (not a default in place of a rejected value, nor a non-finite number).
// When lambertParallels is not null it receives the standard parallels in
// degrees as the converter took them (meaningful for the Lambert kind only).
bool loadCoordinateSystem(const std::string& path, CQaGeoCvt* cvt, std::string* error,
                          qageocvt::StandardParallels* lambertParallels = nullptr);

// The [Param7Inf] section (or the older binary layout). A text file without the
// section is refused rather than read as the identity.
bool loadPar7(const std::string& path, CQaPar7Cvt* par7, std::string* error);

// A GeoID file that holds a grid.
bool loadHeightGrid(const std::string& path, CQaAltCvt* grid, std::string* error);

}  // namespace geocvt
