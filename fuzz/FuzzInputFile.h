// One temporary file per fuzzing process that holds the current input, so that
// the file readers run on real files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qageocvt::fuzz {

// Writes the input into the process's file (created on first use) and returns
// its path.
const std::string& writeInputFile(const std::uint8_t* data, std::size_t size);

}  // namespace qageocvt::fuzz
