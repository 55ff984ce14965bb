#include "height/DelaunayTriangulator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

namespace qageocvt {
namespace {

// Delaunay ('d') with the last coordinate scaled ('Qbb'), coplanar points kept
// apart ('Qc'), a point at infinity so that three points and cocircular sets
// triangulate ('Qz'), and triangulated output ('Qt').
constexpr char kQhullOptions[] = "qhull d Qbb Qc Qz Qt";

// Collects Qhull's messages in memory; they become the failure explanation.
class MessageStream {
 public:
  MessageStream() : m_file(::open_memstream(&m_text, &m_size)) {}
  MessageStream(const MessageStream&) = delete;
  MessageStream& operator=(const MessageStream&) = delete;
  ~MessageStream() {
    if (m_file) std::fclose(m_file);
    std::free(m_text);
  }

  FILE* file() const { return m_file; }
  std::string text() {
    if (m_file) std::fflush(m_file);
    return m_text ? std::string(m_text, m_size) : std::string();
  }

 private:
  char* m_text = nullptr;
  std::size_t m_size = 0;
  FILE* m_file;
};

// The lower-hull facets of the lifted points are the Delaunay triangles; a facet
// that touches the point at infinity or is degenerate is no triangle.
std::vector<int> lowerHullTriangles(qhT* qh, int count) {
  std::vector<int> triangles;
  facetT* facet;
  vertexT *vertex, **vertexp;
  FORALLfacets {
    if (facet->upperdelaunay || facet->degenerate) continue;
    int corners[3];
    int found = 0;
    bool valid = true;
    FOREACHvertex_(facet->vertices) {
      const int id = qh_pointid(qh, vertex->point);
      valid = valid && found < 3 && id >= 0 && id < count;
      if (found < 3) corners[found] = id;
      ++found;
    }
    if (valid && found == 3) triangles.insert(triangles.end(), corners, corners + 3);
  }
  return triangles;
}

}  // namespace

Triangulation triangulateDelaunay(std::span<const float> xy) {
  Triangulation result;
  const std::size_t count = xy.size() / 2;
  if (count < 3 || xy.size() % 2 != 0 || count > static_cast<std::size_t>(INT32_MAX / 2)) {
    result.error = "a triangulation needs at least three points";
    return result;
  }
  std::vector<coordT> points(xy.begin(), xy.end());
  for (const coordT c : points)
    if (!std::isfinite(c)) {
      result.error = "a point has a coordinate that is not a finite number";
      return result;
    }

  MessageStream messages;
  if (!messages.file()) {
    result.error = "no memory for the triangulator's messages";
    return result;
  }
  auto qh = std::make_unique<qhT>();
  qh_zero(qh.get(), messages.file());
  char options[sizeof kQhullOptions];
  std::copy(std::begin(kQhullOptions), std::end(kQhullOptions), options);
  // Qhull returns here through its own setjmp on every error; with a null output
  // file it prints nothing but errors and warnings, which go to the memory stream.
  const int code = qh_new_qhull(qh.get(), 2, static_cast<int>(count), points.data(), False, options,
                                nullptr, messages.file());
  if (code == 0) {
    result.triangles = lowerHullTriangles(qh.get(), static_cast<int>(count));
    result.ok = true;
  }
  qh_freeqhull(qh.get(), !qh_ALL);
  int curlong = 0, totlong = 0;
  qh_memfreeshort(qh.get(), &curlong, &totlong);
  if (!result.ok) {
    result.error = messages.text();
    if (result.error.empty())
      result.error = "the triangulator failed (Qhull code " + std::to_string(code) + ")";
  }
  return result;
}

}  // namespace qageocvt
