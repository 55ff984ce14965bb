// Telling a point table from the files of other GIS formats by their first
// bytes, so that geocvt names what it was given instead of reading a database
// as text.
#pragma once

#include <string>
#include <string_view>

namespace geocvt {

// What the input looks like when its first bytes show it is no text table ("a
// GeoPackage or SQLite database", "GeoJSON or other JSON", ...); empty when it
// may be one.
std::string describeNonTable(std::string_view head);

// The section's name when the first bytes open an INI file ("[Param7Inf]" on a
// line of its own, as geocvt's parameter and system files start); empty
// otherwise, a JSON array included.
std::string iniSection(std::string_view head);

// How to convert what geocvt does not read: GDAL's ogr2ogr with geocvt's
// pipeline.
inline constexpr const char* kGdalRoute =
    "convert it with GDAL: ogr2ogr -ct \"$(geocvt proj --from SRC --to DST ...)\" OUT IN "
    "(see the README)";

}  // namespace geocvt
