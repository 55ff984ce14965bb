// geocvt par7 solve: the seven parameters between two coordinate systems from a
// control-point file, with a residual table; and the loader of a seven-parameter
// file that geocvt convert --par7 uses.
#pragma once

#include <string>

#include <CLI/CLI.hpp>
#include <qageocvt/QaPar7Cvt.h>

namespace geocvt {

// Loads the Param7Inf section (or the older binary layout) of path; on failure
// explains why in *error. A text file without the section is refused rather than
// read as the identity.
bool loadPar7(const std::string& path, CQaPar7Cvt* par7, std::string* error);

// Registers "par7" with its subcommand "solve"; the result goes to *exitCode.
void addPar7Command(CLI::App& app, int* exitCode);

}  // namespace geocvt
