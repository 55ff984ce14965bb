// How geocvt answers a command line it cannot parse. An argument that no
// command takes (a mistyped option above all) is named first, as what went
// wrong: CLI11 checks a command's required options before it looks for unknown
// ones, and would answer "convert -f x.gcd" with "--from is required". Any
// other error is worded as CLI11 words it; help and --version are no errors.
#pragma once

#include <CLI/CLI.hpp>

namespace geocvt {

// Prints the answer (help and version on standard output, errors on standard
// error) and returns the exit status: 0 for help and version, else
// kUsageOrFileError.
int answerParseError(const CLI::App& app, const CLI::ParseError& error);

}  // namespace geocvt
