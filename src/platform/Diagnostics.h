// The diagnostics sink: every console line of the library goes through here.
// Default destination: the controlling terminal (/dev/tty) when there is one,
// else nowhere. Never standard output.
#pragma once

#include <string_view>

namespace qageocvt::diag {

// Sends text to the installed sink (or the terminal). Numbers in it are written
// with the library's formatters (platform/WinFormat.h).
void write(std::string_view text);

}  // namespace qageocvt::diag
