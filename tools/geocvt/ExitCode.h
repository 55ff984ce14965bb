// Exit codes of every geocvt command, and the one way a command gives up.
#pragma once

#include <string_view>

namespace geocvt {

enum ExitCode : int { kAllConverted = 0, kSomePointsFailed = 1, kUsageOrFileError = 2 };

// Prints "geocvt: <message>" on standard error and returns kUsageOrFileError.
int fail(std::string_view message);

}  // namespace geocvt
