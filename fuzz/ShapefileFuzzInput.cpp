/*
 * Cuts one input into the three files of a shapefile on disk, opens them and converts the shapes
 * into memory, aborting when a refusal carries no message or the record counts disagree. Each run
 * overwrites the files of the run before at the same paths. The folder, the conversion chain and
 * the discard stream are function-local statics, set up once and shared by later runs.
 */
#include "ShapefileFuzzInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/Transformer.h>

#include "ShapefileConvert.h"
#include "ShapefileInput.h"
#include "ShapelibMemoryFiles.h"

namespace qageocvt::fuzz {
namespace {

struct Folder {
  std::string path;
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/qageocvt-fuzz-shp-XXXXXX";
    // mkdtemp replaces the six X's in place, so path names the real folder from here on.
    if (::mkdtemp(path.data()) == nullptr) std::abort();
  }
  ~Folder() {
    // rmdir removes only an empty folder, so the files go first.
    for (const char* extension : {".shp", ".shx", ".dbf"})
      ::unlink((path + "/input" + extension).c_str());
    ::rmdir(path.c_str());
  }
};

void writeWhole(const std::string& path, const std::uint8_t* data, std::size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  // Buffered bytes may reach the disk only at fclose, so its result counts as a write result.
  if (std::fclose(file) != 0) std::abort();
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

}  // namespace

std::string writeShapefileInput(const std::uint8_t* data, std::size_t size) {
  static Folder folder;
  std::size_t shp = 0, shx = 0;
  // An input under 8 bytes has no sizes; both stay 0 and all of it becomes the .dbf.
  if (size >= 8) {
    shp = littleEndian32(data);
    shx = littleEndian32(data + 4);
    data += 8;
    size -= 8;
  }
  // Clamping shp first keeps size - shp from wrapping below zero. With 10 bytes left and sizes 6
  // and 9, .shp gets 6, .shx 4 and .dbf none.
  shp = shp < size ? shp : size;
  shx = shx < size - shp ? shx : size - shp;
  const std::string base = folder.path + "/input";
  writeWhole(base + ".shp", data, shp);
  writeWhole(base + ".shx", data + shp, shx);
  writeWhole(base + ".dbf", data + shp + shx, size - shp - shx);
  return base + ".shp";
}

void convertShapefileInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = writeShapefileInput(data, size);
  geocvt::ShapefileInput input;
  std::string error;
  if (!input.open(path, &error)) {
    if (error.empty()) std::abort();
    return;
  }
  static const geocvt::ConvertChain chain = [] {
    CQaGeoCvt gaussKruger, utm;
    gaussKruger.Set_Cvt_Par(1, 2, 6378245, 6356863.018773047, 0, 117 * 0.017453292519943295, 500000,
                            0, 1, 0, nullptr);
    utm.Set_Cvt_Par(0, 3, 6378137, 6356752.314245179, 0, 117 * 0.017453292519943295, 500000, 0,
                    0.9996, 0, nullptr);
    geocvt::ConvertChain c;
    c.transformer.emplace(gaussKruger, utm);
    return c;
  }();
  geocvt::ShapelibMemoryFiles output;
  geocvt::ShapefileStats stats;
  static FILE* discard = std::fopen("/dev/null", "w");
  if (!geocvt::convertShapes(chain, input, output, discard, &stats, &error)) {
    if (error.empty()) std::abort();
    return;
  }
  if (stats.converted + stats.failed != input.records()) std::abort();
  // What was written reads back with the same number of records.
  const std::string& shx = output.contents("shx");
  // A .shx holds a 100-byte header and 8 bytes per record: 3 records make 124 bytes.
  if (shx.size() != 100 + 8 * static_cast<std::size_t>(input.records())) std::abort();
}

}  // namespace qageocvt::fuzz
