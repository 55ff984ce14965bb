// geocvt proj: prints the PROJ pipeline that performs the same conversion as
// geocvt convert with the same options.
#pragma once

#include <CLI/CLI.hpp>

namespace geocvt {

// Registers "proj"; its result is stored in *exitCode.
void addProjCommand(CLI::App& app, int* exitCode);

}  // namespace geocvt
