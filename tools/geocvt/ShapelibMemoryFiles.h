// Files in memory for shapelib: shapelib writes a shapefile through its hooks
// (seeking back for the headers), and the finished contents are then written out
// through OutputFile like every other result, replacing the old files only when
// complete.
//
// The hooks carry no context, so the file names that shapelib is given name the
// set: name("shp") is "qa-memory-<address>.shp". Only names made by one living
// set may be handed to shapelib with hooks().
#pragma once

#include <shapefil.h>

#include <map>
#include <string>

namespace geocvt {

class ShapelibMemoryFiles {
 public:
  ShapelibMemoryFiles();
  ShapelibMemoryFiles(const ShapelibMemoryFiles&) = delete;
  ShapelibMemoryFiles& operator=(const ShapelibMemoryFiles&) = delete;

  // The shapelib name of the file with this extension (without the dot).
  std::string name(const std::string& extension) const;
  SAHooks* hooks() { return &m_hooks; }
  // The contents written under the extension (empty when none).
  const std::string& contents(const std::string& extension) const;

  // shapelib's own file hooks, with its messages kept for lastError() instead
  // of printed.
  static void diskHooks(SAHooks* hooks);
  // The last message shapelib reported through the hooks of any set, or empty.
  static const std::string& lastError();
  static void clearLastError();

  // The contents kept under the extension, for the hooks: emptied (and created)
  // when truncate is true, else null when there is none.
  std::string* file(const std::string& extension, bool truncate);

 private:
  std::map<std::string, std::string> m_files;  // by extension
  SAHooks m_hooks{};
};

}  // namespace geocvt
