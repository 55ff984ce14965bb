// geocvt convert on shapefiles: IN.shp (with its .shx, .dbf and .cpg) into
// OUT.shp, .shx, .dbf, the .cpg when the input has one and a .prj when the
// destination has a standard description. The set is written to temporary files
// that replace the old ones only when all are complete.
#pragma once

#include "ConvertChain.h"

namespace geocvt {

// Runs the conversion; returns the exit code.
int runShapefileConvert(const ConvertOptions& options);

}  // namespace geocvt
