// A conversion by four plane parameters: between the two projected systems they
// were solved between, either way, on easting and northing alone (heights pass
// unchanged). The direction follows from the systems their file records,
// compared whole as DatumDirectionChoice compares them: from the solve's source
// to its destination the formula of PlaneSimilarity, the other way its exact
// reverse. When the two recorded systems are one system, the formula's own way.
#pragma once

#include <optional>
#include <span>
#include <string>

#include <qageocvt/Transformer.h>

#include "datum/PlaneFile.h"

namespace qageocvt {

struct ConversionSystem;

struct ConversionPlaneStep {
  PlaneParameters parameters;
  bool reverse = false;  // from the solve's destination to its source

  // Converts the points in place; a point whose result is not finite gets
  // notFinite (and infinite coordinates), every other converted.
  void apply(std::span<double> x, std::span<double> y, std::span<PointStatus> status) const;
};

// The step between source and destination, or nothing with *error naming the
// systems: a file without a record, systems that are not projected, systems that
// are not the recorded ones either way.
std::optional<ConversionPlaneStep> choosePlaneStep(PlaneParameters parameters,
                                                   const ConversionSystem& source,
                                                   const ConversionSystem& destination,
                                                   std::string* error);

// True for a system with easting and northing (neither geodetic nor geocentric).
bool isProjectedSystem(const CQaGeoCvt& cvt);

}  // namespace qageocvt
