// A shapefile opened for reading, checked before shapelib is trusted with it:
// the headers of .shp, .shx and .dbf, every index entry against the size of the
// .shp, the .dbf's record count against the index, and each record's own counts
// (parts, points) against its length before shapelib reads it.
#pragma once

#include <shapefil.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace geocvt {

// The files beside "NAME.shp" (or "NAME.SHP"): .shx, .dbf and, when present, .cpg.
// A member spelt both ways (NAME.shx and NAME.SHX, two different files) is
// refused, since shapelib and the checks might read different ones.
struct ShapefileFiles {
  std::string shp, shx, dbf, cpg;
};

// True when the path names a shapefile by its extension (.shp, in any case).
bool isShapefilePath(const std::string& path);

// True for the shape types that carry Z (multipatches included).
bool shapeTypeHasZ(int type);

// The sibling of a .shp path with the given extension ("shx"), spelt in the case
// of the path's own extension.
std::string shapefileSibling(const std::string& shpPath, const std::string& extension);

class ShapefileInput {
 public:
  ShapefileInput() = default;
  ShapefileInput(const ShapefileInput&) = delete;
  ShapefileInput& operator=(const ShapefileInput&) = delete;
  ~ShapefileInput();

  // Finds the member files, checks the headers and the index; false with the
  // reason in *error.
  bool open(const std::string& shpPath, std::string* error);

  const ShapefileFiles& files() const { return m_files; }
  int shapeType() const { return m_shapeType; }
  int records() const { return static_cast<int>(m_offsets.size()); }
  FILE* shpFile() const { return m_shp.get(); }
  std::int64_t recordOffset(int record) const { return m_offsets[record]; }

  // Record `record` (from 0) as shapelib reads it, after checking its bytes; the
  // caller destroys it. Null with the reason in *error when the record is damaged.
  SHPObject* read(int record, std::string* error);

 private:
  bool checkRecordBytes(int record, std::string* error);

  ShapefileFiles m_files;
  std::unique_ptr<FILE, int (*)(FILE*)> m_shp{nullptr, &std::fclose};
  std::int64_t m_shpSize = 0;
  int m_shapeType = 0;
  std::vector<std::int64_t> m_offsets;  // of each record's header in the .shp
  std::vector<std::int64_t> m_lengths;  // of each record's contents, in bytes
  SHPHandle m_handle = nullptr;
};

}  // namespace geocvt
