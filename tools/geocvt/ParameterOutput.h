// What the solve commands share about the parameter file they write: whether
// an existing file can take a text section, and the name a record keeps of a
// system.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace geocvt {

// True when path names no file yet, an empty (or blank) file, or a text file
// that begins with '[': one that an INI section can be written into and read
// back from.
bool isTextOrNew(const std::string& path);

// The checks every solve makes before it reads anything: a positive finite
// critical value, and an output that is not the control-point file. The exit
// status of the refusal, or nothing.
std::optional<int> refuseSolveFiles(double criticalValue, const std::string& points,
                                    const std::string& output);

// Writes the output, when one is named, by save(): the exit status of the run,
// a failure naming the file (and errno's reason) when save() fails.
int writeOutput(const std::string& output, const std::function<bool()>& save);

// The name a record keeps of a system: its file's name without the folders.
std::string fileName(const std::string& path);

}  // namespace geocvt
