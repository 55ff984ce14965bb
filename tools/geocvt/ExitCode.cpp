/*
 * Prints how a command ended on standard error and returns the matching exit code.
 */
#include "ExitCode.h"

#include <cstdio>

namespace geocvt {

int fail(std::string_view message) {
  // The precision gives the length, since a string_view need not end in a null character.
  std::fprintf(stderr, "geocvt: %.*s\n", static_cast<int>(message.size()), message.data());
  return kUsageOrFileError;
}

int conversionResult(std::int64_t converted, std::int64_t failed, std::string_view items) {
  if (failed == 0) return kAllConverted;
  std::fprintf(stderr, "geocvt: %lld of %lld %.*s failed\n", static_cast<long long>(failed),
               static_cast<long long>(failed + converted), static_cast<int>(items.size()),
               items.data());
  return kSomePointsFailed;
}

}  // namespace geocvt
