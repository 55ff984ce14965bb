/*
 * Prints the overlong lines first and the malformed ones after them, each group in the order
 * given, so line numbers may fall back where the second group begins.
 */
#include "SkippedLines.h"

#include <cstdio>

namespace geocvt {

void reportSkippedLines(const std::string& path, const std::vector<long>& overlong,
                        const std::vector<qageocvt::MalformedLine>& malformed) {
  for (const long line : overlong)
    std::fprintf(stderr, "geocvt: %s line %ld: longer than 255 characters; skipped\n", path.c_str(),
                 line);
  for (const qageocvt::MalformedLine& line : malformed)
    std::fprintf(stderr, "geocvt: %s line %ld: %s; skipped\n", path.c_str(), line.number,
                 line.reason.c_str());
}

}  // namespace geocvt
