// Exit codes of every geocvt command, and the one way a command gives up.
#pragma once

#include <cstdint>
#include <string_view>

namespace geocvt {

enum ExitCode : int { kAllConverted = 0, kSomePointsFailed = 1, kUsageOrFileError = 2 };

// Prints "geocvt: <message>" on standard error and returns kUsageOrFileError.
int fail(std::string_view message);

// The end of a conversion: "geocvt: <failed> of <total> <items> failed" on
// standard error and kSomePointsFailed when any failed, else kAllConverted.
int conversionResult(std::int64_t converted, std::int64_t failed, std::string_view items);

}  // namespace geocvt
