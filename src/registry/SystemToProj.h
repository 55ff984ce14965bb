// A library system written for the field's other programs: as a PROJ CRS, named
// by its EPSG code when one is identical, in WKT2, ESRI WKT1 (a shapefile's
// .prj), a PROJ string or PROJJSON.
//
// The ellipsoid codes stand for their datums: 0 WGS 84 (EPSG:4326), 1 Beijing
// 1954 (EPSG:4214), 2 Xian 1980 (EPSG:4610), 3 China Geodetic Coordinate
// System 2000 (EPSG:4490). A user-defined ellipsoid makes an unnamed datum on
// it (an ellipsoid whose axes are the table's counts as the table's), and such
// a system is never given an EPSG code.
//
// A registered CRS is "identical" when it names the same datum and this library
// reads it as the same parameter set (SystemFromProj.h), whatever order its
// axes are declared in (the library's are always east, north).
#pragma once

#include <optional>
#include <string>

#include <qageocvt/QaGeoCvt.h>

namespace qageocvt {

struct RegistryDescription {
  std::string code;     // "EPSG:4547", empty when no registered CRS is identical
  std::string name;     // the registered name, else the library's description
  std::string wkt2;     // WKT2:2019
  std::string esriWkt;  // empty: ESRI WKT1 has no form for it (geocentric systems)
  std::string projString;
  std::string projJson;
};

// True when the two converters hold the same system to within 1e-11 rad,
// 1 µm, 1e-12 of scale and 0.1 mm of axes (their geocentric ellipsoids).
bool sameSystem(const CQaGeoCvt& first, const CQaGeoCvt& second);

// The system in every form, or nothing with the reason in *error (a system
// PROJ cannot write, which should not happen for a parameter set the library
// took). definition is what the system was read from (ConversionSystem's), or
// empty: when the library reads it as this same parameter set it is written
// as given (its datum, its name), else the system is made from the parameter
// set.
std::optional<RegistryDescription> describeInRegistry(const CQaGeoCvt& cvt,
                                                      const std::string& definition,
                                                      std::string* error);

}  // namespace qageocvt
