// geocvt plane: four parameters in the plane between two projected systems.
#pragma once

#include <CLI/CLI.hpp>

namespace geocvt {

// Registers the subcommand; its result is stored in *exitCode when it runs.
void addPlaneCommand(CLI::App& app, int* exitCode);

}  // namespace geocvt
