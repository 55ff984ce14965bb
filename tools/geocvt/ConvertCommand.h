// geocvt convert: converts a point file from one coordinate system to another.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "ConversionChain.h"
#include "OutputFile.h"

namespace geocvt {

// Exit codes of every geocvt command.
enum ExitCode : int { kAllConverted = 0, kSomePointsFailed = 1, kUsageOrFileError = 2 };

struct ConvertStats {
  std::int64_t converted = 0;
  std::int64_t failed = 0;  // unparsable lines and rejected points
};

// Reads point lines from in, writes converted lines to out and reports every
// line that fails on errors ("line N: reason").
ConvertStats convertPoints(const ConversionChain& chain, FILE* in, OutputFile& out, FILE* errors);

// Loads a coordinate-system file; on failure explains why in *error.
bool loadCoordinateSystem(const std::string& path, CQaGeoCvt* cvt, std::string* error);

// Loads a GeoID file that must hold a grid; on failure explains why in *error.
bool loadHeightGrid(const std::string& path, CQaAltCvt* grid, std::string* error);

// Registers the subcommand; its result is stored in *exitCode when it runs.
void addConvertCommand(CLI::App& app, int* exitCode);

}  // namespace geocvt
