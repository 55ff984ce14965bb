// The example parameter files that the fuzz targets convert with, from the
// source tree (QAGEOCVT_EXAMPLES is set by the build).
#pragma once

#include <string>

namespace qageocvt::fuzz {

inline std::string examplePath(const char* name) {
  return std::string(QAGEOCVT_EXAMPLES) + "/" + name;
}

}  // namespace qageocvt::fuzz
