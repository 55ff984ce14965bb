// Fuzzes the height control-point file reader (plain and counted forms).
#include <cstdint>
#include <cstdlib>

#include "FuzzInputFile.h"
#include "height/HeightPointFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  const auto file = qageocvt::readHeightPointFile(path.c_str());
  if (!file) std::abort();
  // The negated >= also aborts on a NaN spacing, which a plain test for spacing < 0.0001 would let
  // through.
  if (!(file->spacing >= 0.0001)) std::abort();
  // Points may come only from a recognised file; a file that is not recognised must leave the list
  // empty.
  if (!file->recognised && !file->points.empty()) std::abort();
  for (const qageocvt::HeightControlPoint& point : file->points)
    if (point.id.empty() || point.id.size() > 255 || !point.hasGrdX) std::abort();
  return 0;
}
