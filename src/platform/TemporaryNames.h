// The named temporary files that exist at this moment, so that a program's own
// signal handler can remove them before the signal ends it. FileReplacement
// publishes its temporaries here; the library itself installs no handler and
// touches no signal.
//
// A published name is a NUL-terminated text whose storage stays put until it is
// withdrawn; its first byte is '\0' while no file of that name exists. The
// removal reads the names without locks: it is meant for a single-threaded
// program interrupted on its own thread.
#pragma once

namespace qageocvt {

// False when every place is taken (the name then goes unguarded).
bool publishTemporaryName(const char* name);
void withdrawTemporaryName(const char* name);

// Removes every published temporary file; async-signal-safe.
void removePublishedTemporaries();

}  // namespace qageocvt
