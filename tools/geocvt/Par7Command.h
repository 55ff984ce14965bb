// geocvt par7 solve: the seven parameters between two coordinate systems from a
// control-point file, with a residual table.
#pragma once

#include <CLI/CLI.hpp>

namespace geocvt {

// Registers "par7" with its subcommand "solve"; the result goes to *exitCode.
void addPar7Command(CLI::App& app, int* exitCode);

}  // namespace geocvt
