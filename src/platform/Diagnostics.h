// The diagnostics sink: every console line of the library goes through here.
// Default destination: the controlling terminal (/dev/tty) when there is one,
// else nowhere. Never standard output.
#pragma once

#include <string_view>

namespace qageocvt::diag {

// Sends text to the installed sink (or the terminal).
void write(std::string_view text);

// printf-style line with the library's number formatting (three-digit exponents).
void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qageocvt::diag
