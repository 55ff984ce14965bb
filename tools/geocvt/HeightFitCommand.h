// geocvt height-fit: height-anomaly surfaces fitted to control points.
#pragma once

#include <CLI/CLI.hpp>

namespace geocvt {

// Registers the subcommand; its result is stored in *exitCode when it runs.
void addHeightFitCommand(CLI::App& app, int* exitCode);

}  // namespace geocvt
