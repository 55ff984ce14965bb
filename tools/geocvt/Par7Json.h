// The seven-parameter solution as JSON for other programs: which way the
// parameters map ("maps": "destination_to_source", with the "source" and
// "destination" systems: their file names and descriptions), sigma0, redundancy,
// the parameters keyed Dx .. Scale (value and std in the parameter file's units:
// m, rad, dimensionless), the 7 x 7 correlation matrix, and every point with its
// residual [x, y, z] (destination units, computed minus given; null where none
// was computed) and status "used", "dropped" or "incomplete". Also the condition
// number of the scaled normal matrix of the points used, and the lines skipped
// for not being point lines ("skipped": line and reason). The output is UTF-8
// whatever the IDs hold.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Calculation.h"
#include "datum/Par7ControlPoint.h"
#include "datum/Par7Record.h"
#include "platform/MalformedLine.h"

namespace geocvt {

void writePar7Json(std::FILE* out, const CQaPar7Cvt& parameters,
                   const qageocvt::Par7Record& systems, const qageocvt::Par7Calculation& result,
                   std::span<const qageocvt::Par7ControlPoint> points,
                   std::span<const qageocvt::MalformedLine> skipped);

const char* par7UseName(qageocvt::Par7PointUse use);

}  // namespace geocvt
