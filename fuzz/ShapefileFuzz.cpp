// Fuzzes geocvt's shapefile path: the checks before shapelib reads a shapefile,
// shapelib's reader and the conversion into a new shapefile.
#include <cstdint>

#include "ShapefileFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qageocvt::fuzz::convertShapefileInput(data, size);
  return 0;
}
