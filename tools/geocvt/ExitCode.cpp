#include "ExitCode.h"

#include <cstdio>

namespace geocvt {

int fail(std::string_view message) {
  std::fprintf(stderr, "geocvt: %.*s\n", static_cast<int>(message.size()), message.data());
  return kUsageOrFileError;
}

}  // namespace geocvt
