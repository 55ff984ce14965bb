// A coordinate system as a user names it, made into the library's system:
//   a coordinate-system file (.gcd, [GeoCvtInf]), read strictly as before;
//   an EPSG code in any case ("EPSG:4547", "epsg:4547"), a PROJ string
//   ("+proj=utm +zone=50 +datum=WGS84", with or without +type=crs), WKT1, WKT2,
//   ESRI WKT or PROJJSON, given as text or as a file (a shapefile's .prj).
// PROJ only reads the definition (from proj.db, never the network); the system
// is then this library's parameter set (see SystemFromProj.h for what maps and
// what is refused), and every coordinate it converts comes from its own
// formulas.
#pragma once

#include <string>

#include "conversion/Conversion.h"

namespace qageocvt {

// The system, or false with the reason in *error. system->name is the input
// itself when it is short (a path, "EPSG:4547"), else the CRS's name.
bool loadSystem(const std::string& input, ConversionSystem* system, std::string* error);

// The same through a converter only (front ends that keep no ConversionSystem).
bool loadSystem(const std::string& input, CQaGeoCvt* cvt, std::string* error);

// True when the input names a file by its form (an extension the loader reads,
// or a slash in a text that holds none of a definition's characters), which
// loadSystem then reads as a file or refuses as missing.
bool looksLikePath(const std::string& input);

}  // namespace qageocvt
