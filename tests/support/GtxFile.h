// Opens a GTX file (written by qageocvt::writeGtxFile) in PROJ's vgridshift,
// for comparisons with PROJ in tests and benchmarks.
#pragma once

#include <proj.h>

#include <sstream>
#include <string>
#include <vector>

namespace qageocvt::test {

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
