// The report of control-point lines that a command skipped, on standard error,
// one line each: "geocvt: FILE line N: REASON; skipped".
#pragma once

#include <string>
#include <vector>

#include "platform/MalformedLine.h"

namespace geocvt {

void reportSkippedLines(const std::string& path, const std::vector<long>& overlong,
                        const std::vector<qageocvt::MalformedLine>& malformed);

}  // namespace geocvt
