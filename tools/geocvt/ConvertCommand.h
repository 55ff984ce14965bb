// geocvt convert: converts a point file from one coordinate system to another.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <qageocvt/Transformer.h>
#include <CLI/CLI.hpp>

#include "ConvertChain.h"
#include "ExitCode.h"
#include "OutputFile.h"
#include "PointTable.h"

namespace geocvt {

struct ConvertStats {
  std::int64_t converted = 0;
  std::int64_t failed = 0;  // unparsable or over-long lines and rejected points
  int readError = 0;        // errno of a failed read of the input, else 0
  std::string refusal;      // why the input is not read at all, else empty
};

// The longest input line taken; a longer one is reported and skipped.
inline constexpr std::size_t kMaxInputLine = 64 * 1024;

// Reads a point table from in (straight from its descriptor, so nothing may have
// been read through in before), writes it to out with its coordinates converted
// (geodetic ones in outputAngles) and reports every line that fails on errors
// ("line N: reason"); a failed point's row is left out. Stops at a read error,
// which readError then holds, or at an input that is no table (refusal).
ConvertStats convertPoints(const ConvertChain& chain, FILE* in, const TableSettings& table,
                           AngleFormat outputAngles, OutputFile& out, FILE* errors);

// Runs the command: loads the files, converts every point and replaces the
// output when complete. Returns the exit status.
int runConvert(const ConvertOptions& options);

// Registers the subcommand; its result is stored in *exitCode when it runs.
void addConvertCommand(CLI::App& app, int* exitCode);

}  // namespace geocvt
