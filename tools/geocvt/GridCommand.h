// geocvt grid: builds a height-correction grid from control points, describes a
// grid file, exports one as GTX and draws one.
#pragma once

#include <CLI/CLI.hpp>

namespace geocvt {

// Registers "grid build", "grid info", "grid export" and "grid plot"; the result of the one
// that runs is stored in *exitCode.
void addGridCommand(CLI::App& app, int* exitCode);

}  // namespace geocvt
