// Fuzzes the height control-point file reader (plain and counted forms) and
// writes back what it read.
#include <cstdint>
#include <cstdlib>

#include "FuzzInputFile.h"
#include "height/HeightPointFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  const auto file = qageocvt::readHeightPointFile(path.c_str());
  if (!file) std::abort();
  if (!(file->spacing >= 0.0001)) std::abort();
  if (!file->recognised && !file->rows.empty()) std::abort();
  for (const qageocvt::HeightPointRow& row : file->rows)
    if (row[qageocvt::kHeightId].empty() || row[qageocvt::kHeightId].size() > 255 ||
        !row[qageocvt::kHeightResZ].empty())
      std::abort();
  return 0;
}
