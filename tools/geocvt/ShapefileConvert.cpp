#include "ShapefileConvert.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "Progress.h"
#include "conversion/ConvertPoints.h"

namespace geocvt {
namespace {

// Shapes are gathered until their vertices or their number fill a block, which
// is converted in one call.
constexpr std::size_t kBlockVertices = 4096;
constexpr std::size_t kBlockShapes = 4096;

// shapelib writes the M block of polylines and polygons only. A multipatch's
// (the M range, then one M per vertex, after the Z block: ESRI Shapefile
// Technical Description, July 1998, MultiPatch) is appended to the record that
// shapelib has just written at the end of the file, and the record's length,
// the file's length and the index entry that shapelib writes at its close grow
// with it. False when the record is not the last one or the file would pass
// the format's 2 GiB.
bool appendMultiPatchMeasures(SHPHandle shp, int id, const SHPObject& shape) {
  const std::uint64_t offset = shp->panRecOffset[id];
  const std::uint64_t length = shp->panRecSize[id];
  const std::uint64_t added = 16 + 8 * static_cast<std::uint64_t>(shape.nVertices);
  if (offset + 8 + length != shp->nFileSize ||
      shp->nFileSize + added > std::uint64_t{std::numeric_limits<std::int32_t>::max()})
    return false;
  std::string block;
  auto put = [&block](double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) block += static_cast<char>(bits >> shift & 0xFF);
  };
  const auto [low, high] = std::minmax_element(shape.padfM, shape.padfM + shape.nVertices);
  put(shape.nVertices > 0 ? *low : 0.0);
  put(shape.nVertices > 0 ? *high : 0.0);
  for (int i = 0; i < shape.nVertices; ++i) put(shape.padfM[i]);
  const std::uint32_t words = static_cast<std::uint32_t>((length + added) / 2);
  char header[4] = {static_cast<char>(words >> 24), static_cast<char>(words >> 16),
                    static_cast<char>(words >> 8), static_cast<char>(words)};
  SAHooks& io = shp->sHooks;
  if (io.FSeek(shp->fpSHP, static_cast<SAOffset>(offset + 8 + length), SEEK_SET) != 0 ||
      io.FWrite(block.data(), block.size(), 1, shp->fpSHP) != 1 ||
      io.FSeek(shp->fpSHP, static_cast<SAOffset>(offset + 4), SEEK_SET) != 0 ||
      io.FWrite(header, sizeof header, 1, shp->fpSHP) != 1)
    return false;
  shp->panRecSize[id] = static_cast<unsigned int>(length + added);
  shp->nFileSize = static_cast<unsigned int>(shp->nFileSize + added);
  return true;
}

struct ShapeDeleter {
  void operator()(SHPObject* shape) const { SHPDestroyObject(shape); }
};
using ShapePtr = std::unique_ptr<SHPObject, ShapeDeleter>;

class ShapeBlock {
 public:
  ShapeBlock(const ConvertChain& chain, SHPHandle output, FILE* errors, ShapefileStats* stats)
      : m_chain(chain), m_output(output), m_errors(errors), m_stats(stats) {}

  bool full() const { return m_x.size() >= kBlockVertices || m_shapes.size() >= kBlockShapes; }

  void add(ShapePtr shape, int record) {
    const bool z = shapeTypeHasZ(shape->nSHPType);
    for (int i = 0; i < shape->nVertices; ++i) {
      m_x.push_back(shape->padfX[i]);
      m_y.push_back(shape->padfY[i]);
      m_z.push_back(z ? shape->padfZ[i] : 0.0);
    }
    m_shapes.push_back(std::move(shape));
    m_records.push_back(record);
  }

  // Converts the gathered vertices and writes the shapes; false when the output
  // takes a shape no more.
  bool flush() {
    m_status.resize(m_x.size());
    qageocvt::convertPoints(m_chain.transformer ? &*m_chain.transformer : nullptr, m_chain.plane,
                            m_chain.heightFit, m_x, m_y, m_z, m_status);
    std::size_t first = 0;
    bool written = true;
    for (std::size_t s = 0; s < m_shapes.size() && written; ++s) {
      SHPObject* shape = m_shapes[s].get();
      const std::size_t end = first + static_cast<std::size_t>(shape->nVertices);
      qageocvt::PointStatus failure = qageocvt::PointStatus::converted;
      for (std::size_t i = first; i < end && failure == qageocvt::PointStatus::converted; ++i)
        failure = m_status[i];
      if (failure == qageocvt::PointStatus::converted) {
        const bool z = shapeTypeHasZ(shape->nSHPType);
        for (std::size_t i = first; i < end; ++i) {
          shape->padfX[i - first] = m_x[i];
          shape->padfY[i - first] = m_y[i];
          if (z) shape->padfZ[i - first] = m_z[i];
        }
        SHPComputeExtents(shape);
        shape->nShapeId = -1;  // appended
        const int id = SHPWriteObject(m_output, -1, shape);
        written = id >= 0 && (shape->nSHPType != SHPT_MULTIPATCH || !shape->bMeasureIsUsed ||
                              appendMultiPatchMeasures(m_output, id, *shape));
        ++m_stats->converted;
      } else {
        std::fprintf(m_errors, "geocvt: record %d: %s; written as a null shape\n", m_records[s] + 1,
                     qageocvt::describe(failure));
        const ShapePtr null(SHPCreateObject(SHPT_NULL, -1, 0, nullptr, nullptr, 0, nullptr, nullptr,
                                            nullptr, nullptr));
        written = SHPWriteObject(m_output, -1, null.get()) >= 0;
        ++m_stats->failed;
      }
      first = end;
    }
    m_shapes.clear();
    m_records.clear();
    m_x.clear();
    m_y.clear();
    m_z.clear();
    return written;
  }

 private:
  const ConvertChain& m_chain;
  SHPHandle m_output;
  FILE* m_errors;
  ShapefileStats* m_stats;
  std::vector<ShapePtr> m_shapes;
  std::vector<int> m_records;
  std::vector<double> m_x, m_y, m_z;
  std::vector<qageocvt::PointStatus> m_status;
};

}  // namespace

bool convertShapes(const ConvertChain& chain, ShapefileInput& input, ShapelibMemoryFiles& output,
                   FILE* errors, ShapefileStats* stats, std::string* error) {
  const std::unique_ptr<SHPInfo, void (*)(SHPHandle)> shp(
      SHPCreateLL(output.name("shp").c_str(), input.shapeType(), output.hooks()), &SHPClose);
  if (!shp) {
    *error = "cannot create the output shapefile";
    return false;
  }
  Progress progress(input.shpFile());
  ShapeBlock block(chain, shp.get(), errors, stats);
  const std::string full = "the output shapefile cannot take more shapes (over 2 GiB)";
  for (int record = 0; record < input.records(); ++record) {
    ShapePtr shape(input.read(record, error));
    if (!shape) return false;
    block.add(std::move(shape), record);
    if (block.full()) {
      if (!block.flush()) {
        *error = full;
        return false;
      }
      progress.update(input.recordOffset(record));
    }
  }
  if (!block.flush()) {
    *error = full;
    return false;
  }
  return true;
}

}  // namespace geocvt
