// Writes a height-correction grid as a GTX file (the NOAA VDatum layout that
// PROJ's vgridshift reads) and opens it in PROJ, for comparisons with PROJ in
// tests and benchmarks.
//
// Layout (big-endian): lat0, lon0, dLat, dLon (doubles, degrees), rows, columns
// (int32), then rows * columns floats, row 0 the southern one, west to east.
#pragma once

#include <proj.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace qageocvt::test {

inline bool writeGtxFile(const std::string& path, double lon0, double lat0, double dLon,
                         double dLat, int nLon, int nLat, std::span<const float> values) {
  std::string bytes;
  auto put = [&bytes](auto word) {
    for (int shift = 8 * (static_cast<int>(sizeof word) - 1); shift >= 0; shift -= 8)
      bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
  };
  put(std::bit_cast<std::uint64_t>(lat0));
  put(std::bit_cast<std::uint64_t>(lon0));
  put(std::bit_cast<std::uint64_t>(dLat));
  put(std::bit_cast<std::uint64_t>(dLon));
  put(static_cast<std::uint32_t>(nLat));
  put(static_cast<std::uint32_t>(nLon));
  for (const float v : values) put(std::bit_cast<std::uint32_t>(v));
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// vgridshift on folder/file, subtracting the grid value in the forward
// direction (like CQaAltCvt::Cvt_Geo2Alt); PROJ's own search path stays behind
// the folder so that it still finds proj.db. Null when PROJ refuses.
inline PJ* createVgridshift(PJ_CONTEXT* ctx, const std::string& folder, const std::string& file) {
  std::vector<std::string> paths = {folder};
  std::istringstream defaults(proj_info().searchpath ? proj_info().searchpath : "");
  for (std::string path; std::getline(defaults, path, ':');)
    if (!path.empty()) paths.push_back(path);
  std::vector<const char*> pointers;
  for (const std::string& path : paths) pointers.push_back(path.c_str());
  proj_context_set_search_paths(ctx, static_cast<int>(pointers.size()), pointers.data());
  proj_context_set_enable_network(ctx, 0);
  const std::string definition = "+proj=vgridshift +grids=" + file + " +multiplier=-1";
  return proj_create(ctx, definition.c_str());
}

}  // namespace qageocvt::test
