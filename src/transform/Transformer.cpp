#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>
#include <qageocvt/Transformer.h>

#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "geocvt/GeoConstants.h"
#include "geocvt/SystemGeocentric.h"
#include "height/GridInterpolation.h"

namespace qageocvt {
namespace {

constexpr double kMaxLatitudeDegrees = 90;
constexpr double kFailed = std::numeric_limits<double>::infinity();

int projectionKind(const CQaGeoCvt& cvt) {
  int ellipsoid = 0, projection = 0, elevationId = 0;
  double v[7];
  cvt.Get_Cvt_Par(&ellipsoid, &projection, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                  &elevationId, nullptr);
  return projection;
}

bool allFinite(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

template <typename T>
T* at(T* base, std::size_t stride, std::size_t i) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(base) + i * stride);
}

}  // namespace

struct Transformer::Steps {
  Steps(const CQaGeoCvt& sourceSystem, const CQaGeoCvt& destinationSystem,
        const CQaPar7Cvt* parameters, DatumDirection datumDirection, const CQaAltCvt* heightGrid,
        HeightStep step)
      : source(sourceSystem),
        destination(destinationSystem),
        direction(datumDirection),
        heightStep(step),
        sourceInDegrees(projectionKind(source) == kProjGeodetic),
        destinationInDegrees(projectionKind(destination) == kProjGeodetic),
        destinationGeocentric(isGeocentricSystem(destination)) {
    if (parameters != nullptr) par7 = *parameters;
    if (heightGrid != nullptr && !destinationGeocentric) {
      grid = *heightGrid;
      float* values = nullptr;
      grid->Get_Cvt_Par(&gridView.lon0, &gridView.lat0, &gridView.dLon, &gridView.dLat,
                        &gridView.nLon, &gridView.nLat, &values);
      if (values != nullptr)
        gridView.values = {values, static_cast<std::size_t>(gridView.nLon) *
                                       static_cast<std::size_t>(gridView.nLat)};
    }
  }
  // The grid view points into the grid's own values: a copy builds its own.
  Steps(const Steps& other)
      : Steps(other.source, other.destination, other.par7 ? &*other.par7 : nullptr, other.direction,
              other.grid ? &*other.grid : nullptr, other.heightStep) {}
  Steps& operator=(const Steps&) = delete;

  PointStatus convert(double* x, double* y, double* z) const;

  CQaGeoCvt source;
  CQaGeoCvt destination;
  std::optional<CQaPar7Cvt> par7;
  DatumDirection direction;
  std::optional<CQaAltCvt> grid;
  GridView gridView;
  HeightStep heightStep;
  bool sourceInDegrees;
  bool destinationInDegrees;
  bool destinationGeocentric;
};

PointStatus Transformer::Steps::convert(double* x, double* y, double* z) const {
  double X = 0, Y = 0, Z = 0, L = 0, B = 0;
  if (sourceInDegrees && std::fabs(*y) > kMaxLatitudeDegrees)
    return PointStatus::latitudeOutOfRange;
  if (!systemToGeocentric(source, *x, *y, *z, &X, &Y, &Z)) return PointStatus::sourceRejected;
  if (par7) {
    switch (direction) {
      case DatumDirection::exactForward:
        par7->Cvt_WCXYZ2LCXYZExact(X, Y, Z, &X, &Y, &Z);
        break;
      case DatumDirection::firstOrderForward:
        par7->Cvt_WCXYZ2LCXYZ(X, Y, Z, &X, &Y, &Z);
        break;
      case DatumDirection::inverse:
        par7->Cvt_LCXYZ2WCXYZ(X, Y, Z, &X, &Y, &Z);
        break;
    }
  }
  if (!allFinite(X, Y, Z)) return PointStatus::notFinite;
  double outX = 0, outY = 0, outZ = 0;
  if (!geocentricToSystem(destination, X, Y, Z, &outX, &outY, &outZ, &L, &B))
    return PointStatus::destinationRejected;
  if (grid) {
    // The class answers 0 where it has no correction, which cannot be told
    // from a true 0: ask the grid itself.
    if (!interpolateCorrection(gridView, L, B)) return PointStatus::noHeightCorrection;
    if (heightStep == HeightStep::toLocal)
      grid->Cvt_Geo2Alt(L, B, outZ, &outZ);
    else
      grid->Cvt_Alt2Geo(L, B, outZ, &outZ);
  }
  if (!allFinite(outX, outY, outZ)) return PointStatus::notFinite;
  *x = outX;
  *y = outY;
  *z = outZ;
  return PointStatus::converted;
}

Transformer::Transformer(const CQaGeoCvt& source, const CQaGeoCvt& destination)
    : Transformer(source, destination, nullptr, DatumDirection::exactForward, nullptr,
                  HeightStep::toLocal) {}

Transformer::Transformer(const CQaGeoCvt& source, const CQaGeoCvt& destination,
                         const CQaPar7Cvt* par7, DatumDirection direction, const CQaAltCvt* grid,
                         HeightStep heightStep)
    : m_steps(std::make_unique<Steps>(source, destination, par7, direction, grid, heightStep)) {}

Transformer::Transformer(const Transformer& other)
    : m_steps(std::make_unique<Steps>(*other.m_steps)) {}

Transformer& Transformer::operator=(const Transformer& other) {
  if (this != &other) m_steps = std::make_unique<Steps>(*other.m_steps);
  return *this;
}

Transformer::~Transformer() = default;

bool Transformer::hasDatumStep() const {
  return m_steps->par7.has_value();
}
bool Transformer::hasHeightStep() const {
  return m_steps->grid.has_value();
}
bool Transformer::sourceInDegrees() const {
  return m_steps->sourceInDegrees;
}
bool Transformer::destinationInDegrees() const {
  return m_steps->destinationInDegrees;
}

PointStatus Transformer::transform(double* x, double* y, double* z) const {
  double height = z != nullptr ? *z : 0;
  const PointStatus status = m_steps->convert(x, y, &height);
  if (status != PointStatus::converted) {
    *x = *y = height = kFailed;
  }
  if (z != nullptr) *z = height;
  return status;
}

std::size_t Transformer::transform(std::size_t count, double* x, std::size_t xStride, double* y,
                                   std::size_t yStride, double* z, std::size_t zStride,
                                   PointStatus* status, std::size_t statusStride,
                                   unsigned threads) const {
  auto run = [&](std::size_t begin, std::size_t end) {
    std::size_t converted = 0;
    for (std::size_t i = begin; i < end; ++i) {
      const PointStatus s = transform(at(x, xStride, i), at(y, yStride, i),
                                      z != nullptr ? at(z, zStride, i) : nullptr);
      if (status != nullptr) *at(status, statusStride, i) = s;
      converted += s == PointStatus::converted;
    }
    return converted;
  };
  if (threads <= 1 || count < 2 * static_cast<std::size_t>(threads)) return run(0, count);

  // The caller's thread takes the first share; a thread that cannot be started
  // leaves its share to the caller as well.
  const std::size_t share = (count + threads - 1) / threads;
  std::vector<std::size_t> converted(threads, 0);
  std::vector<std::thread> workers;
  std::vector<unsigned> leftOver;
  workers.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) {
    const std::size_t begin = std::min(count, t * share);
    const std::size_t end = std::min(count, begin + share);
    try {
      workers.emplace_back([&, t, begin, end] { converted[t] = run(begin, end); });
    } catch (const std::system_error&) {
      leftOver.push_back(t);
    }
  }
  converted[0] = run(0, std::min(count, share));
  for (unsigned t : leftOver)
    converted[t] = run(std::min(count, t * share), std::min(count, (t + 1) * share));
  for (std::thread& worker : workers) worker.join();
  std::size_t total = 0;
  for (std::size_t c : converted) total += c;
  return total;
}

}  // namespace qageocvt
