/*
 * Converts between the bytes of a height-correction grid file and its header and values. Numbers
 * are assembled and split byte by byte with shifts, then bit-cast to their real type, so the
 * result depends neither on the host's byte order nor on the alignment of the buffer. A reader
 * decodes the header first, since its counts tell how many values follow.
 */
#include "height/GeoidFile.h"

#include <bit>

namespace qageocvt {
namespace {

template <typename Unsigned>
Unsigned readLittleEndian(const unsigned char* p) {
  Unsigned v = 0;
  // The cast comes before the shift because a byte would otherwise be promoted to int, too narrow
  // for the shifts of up to 56 bits that a double needs.
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i) v |= static_cast<Unsigned>(p[i]) << (8 * i);
  return v;
}

template <typename Unsigned>
void appendLittleEndian(std::string& out, Unsigned v) {
  for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

double readDouble(const unsigned char* p) {
  return std::bit_cast<double>(readLittleEndian<std::uint64_t>(p));
}

std::int32_t readInt(const unsigned char* p) {
  return std::bit_cast<std::int32_t>(readLittleEndian<std::uint32_t>(p));
}

}  // namespace

GeoidHeader decodeGeoidHeader(std::span<const unsigned char, kGeoidHeaderBytes> bytes) {
  const unsigned char* p = bytes.data();
  GeoidHeader h;
  h.lat0 = readDouble(p);
  h.lon0 = readDouble(p + 8);
  h.dLat = readDouble(p + 16);
  h.dLon = readDouble(p + 24);
  h.nLat = readInt(p + 32);
  h.nLon = readInt(p + 36);
  return h;
}

std::int64_t announcedValueCount(const GeoidHeader& header) {
  if (header.nLat < 0 || header.nLon < 0) return -1;
  // Widened before multiplying: 100000 by 100000 nodes would overflow 32 bits.
  const std::int64_t count = std::int64_t{header.nLat} * header.nLon;
  return count > kMaxGridValues ? -1 : count;
}

// The index is not checked: values must start at the first float, not at the header, and hold at
// least 4 * i + 4 bytes.
float decodeGeoidValue(std::span<const unsigned char> values, std::size_t i) {
  return std::bit_cast<float>(readLittleEndian<std::uint32_t>(values.data() + 4 * i));
}

// The counts are written as given, so the caller must keep nLat * nLon equal to values.size().
std::string encodeGeoidFile(const GeoidHeader& header, std::span<const float> values) {
  std::string out;
  out.reserve(static_cast<std::size_t>(kGeoidHeaderBytes + kGeoidTrailerBytes) + 4 * values.size());
  appendLittleEndian(out, std::bit_cast<std::uint64_t>(header.lat0));
  appendLittleEndian(out, std::bit_cast<std::uint64_t>(header.lon0));
  appendLittleEndian(out, std::bit_cast<std::uint64_t>(header.dLat));
  appendLittleEndian(out, std::bit_cast<std::uint64_t>(header.dLon));
  appendLittleEndian(out, std::bit_cast<std::uint32_t>(header.nLat));
  appendLittleEndian(out, std::bit_cast<std::uint32_t>(header.nLon));
  appendLittleEndian(out, std::uint32_t{0});
  for (const float v : values) appendLittleEndian(out, std::bit_cast<std::uint32_t>(v));
  appendLittleEndian(out, std::uint32_t{0});
  return out;
}

}  // namespace qageocvt
