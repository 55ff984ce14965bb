// Which way seven parameters go between a conversion's source and destination,
// decided from the systems their file records (the solve's source and
// destination) and from what the user asked, if anything.
#pragma once

#include <optional>
#include <string>

#include <qageocvt/Transformer.h>

#include "conversion/Conversion.h"

namespace qageocvt {

// The direction, or nothing with *error naming the systems. The recorded
// systems are matched by their ellipsoids (the parameters relate geocentric
// coordinates, whatever the projection); when the solve's two systems share one
// ellipsoid, by the whole systems. Without a record, or when even the whole
// systems do not tell, only a requested direction is taken.
std::optional<DatumDirection> chooseDatumDirection(const DatumParameters& parameters,
                                                   const ConversionSystem& source,
                                                   const ConversionSystem& destination,
                                                   std::optional<DatumDirection> requested,
                                                   std::string* error);

// Two converters describe one system: their codes agree and their numbers part
// by no more than rounding through degrees and text.
bool sameRecordedSystem(const CQaGeoCvt& first, const CQaGeoCvt& second);

// "file.gcd (description)", or the description alone for a system without a name.
std::string describeConversionSystem(const ConversionSystem& system);

// "source to destination", "source to destination (first order)", "destination to source".
const char* describeDirection(DatumDirection direction);

}  // namespace qageocvt
