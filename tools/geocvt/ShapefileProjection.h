// The .prj text of a coordinate system: ESRI WKT1, as GIS programs read it,
// with the registered name when a registered system is identical (the
// definition the system was read from keeps its datum; a .gcd system stands on
// its ellipsoid code's datum, a user-defined ellipsoid on an unnamed one).
// Geocentric systems have no ESRI form and get none.
#pragma once

#include <string>

#include <qageocvt/QaGeoCvt.h>

namespace geocvt {

// The ESRI WKT of the system, or empty. definition: what the system was read
// from (ConversionSystem::definition), or empty.
std::string standardProjection(const CQaGeoCvt& system, const std::string& definition);

}  // namespace geocvt
