// geocvt crs: a coordinate system as this library reads it (from any form that
// --from takes), named by its EPSG code when a registered one is identical, and
// written out in the field's forms or as a .gcd.
#pragma once

#include <CLI/CLI.hpp>

namespace geocvt {

// Registers "crs"; its result is stored in *exitCode.
void addCrsCommand(CLI::App& app, int* exitCode);

}  // namespace geocvt
