// Converts the shapes of a shapefile through a conversion chain (its
// transformer, or the plane step, and a height-anomaly surface), a block of vertices
// at a time, into a new shapefile of the same shape type. Parts, ring order and
// M values stay; Z becomes the converted height (types without Z go in with
// height 0 and the converted height is dropped). A shape with a vertex that fails
// is written as a null shape in its place and reported as "record N: reason".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "ConvertChain.h"
#include "ShapefileInput.h"
#include "ShapelibMemoryFiles.h"

namespace geocvt {

struct ShapefileStats {
  std::int64_t converted = 0;  // shapes, null shapes of the input included
  std::int64_t failed = 0;     // shapes written as null shapes
};

// Writes the converted shapes into output's "shp" and "shx". False with the
// reason in *error when the input is damaged or the output cannot take a shape.
bool convertShapes(const ConvertChain& chain, ShapefileInput& input, ShapelibMemoryFiles& output,
                   FILE* errors, ShapefileStats* stats, std::string* error);

}  // namespace geocvt
