/*
 * Encodes a grid as GTX bytes in memory, then hands them to a file replacement in one write.
 * Doubles, counts and floats are all turned into unsigned words of their own size first, so one
 * routine fixes the byte order on any machine.
 */
#include "height/GtxFile.h"

#include <bit>
#include <cerrno>
#include <cstdint>

#include "platform/FileReplacement.h"

namespace qageocvt {
namespace {

template <typename Word>
void putBigEndian(std::string& bytes, Word word) {
  // For a 32-bit word the shifts are 24, 16, 8 and 0, so 0x01020304 is appended as 01 02 03 04.
  for (int shift = 8 * (static_cast<int>(sizeof word) - 1); shift >= 0; shift -= 8)
    bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
}

void putDouble(std::string& bytes, double value) {
  putBigEndian(bytes, std::bit_cast<std::uint64_t>(value));
}

void putInt32(std::string& bytes, int value) {
  putBigEndian(bytes, static_cast<std::uint32_t>(value));
}

bool countsMatch(const GridView& grid) {
  return grid.nLon >= 0 && grid.nLat >= 0 &&
         grid.values.size() ==
             static_cast<std::size_t>(grid.nLon) * static_cast<std::size_t>(grid.nLat);
}

}  // namespace

std::string encodeGtx(const GridView& grid) {
  std::string bytes;
  // The 40 bytes are four doubles and two 32-bit counts.
  bytes.reserve(40 + 4 * grid.values.size());
  putDouble(bytes, grid.lat0);
  putDouble(bytes, grid.lon0);
  putDouble(bytes, grid.dLat);
  putDouble(bytes, grid.dLon);
  putInt32(bytes, grid.nLat);
  putInt32(bytes, grid.nLon);
  for (const float value : grid.values) {
    const float written = nodeHasValue(value) ? value : kGtxNoData;
    putBigEndian(bytes, std::bit_cast<std::uint32_t>(written));
  }
  return bytes;
}

int writeGtxFile(const std::string& path, const GridView& grid) {
  if (!countsMatch(grid)) return EINVAL;
  FileReplacement file(path);
  // The chain stops at the first failing step; EIO replaces an error number of 0, which would read
  // as success.
  if (!file.open() || !file.write(encodeGtx(grid)) || !file.commit())
    return file.errorNumber() != 0 ? file.errorNumber() : EIO;
  return 0;
}

}  // namespace qageocvt
