// Transformer::Steps::convertRange: the chain a block at a time. Each block of up
// to batch::kBlockSize points is gathered from the strided arrays into aligned
// local arrays, taken through every step by a vector kernel (or, for a projection
// without one, by the scalar engine lane by lane), and scattered back. Each step
// marks the points it rejects with the status the scalar chain gives them; a
// point that a kernel leaves to the scalar engine is converted again, from the
// caller's untouched input, by convertPoint.
#include <algorithm>
#include <cmath>

#include "geocvt/GeoConstants.h"
#include "transform/GridKernel.h"
#include "transform/TransformerSteps.h"

namespace qageocvt {
namespace {

// A lane's status while its block is on the way: a PointStatus, or this mark.
constexpr std::uint8_t kConvertAgain = 0xff;

template <typename T>
T* at(T* base, std::size_t stride, std::size_t i) {
  return reinterpret_cast<T*>(reinterpret_cast<char*>(base) + i * stride);
}

}  // namespace

struct Transformer::Steps::Block {
  alignas(64) double x[batch::kBlockSize];
  alignas(64) double y[batch::kBlockSize];
  alignas(64) double z[batch::kBlockSize];
  alignas(64) double longitude[batch::kBlockSize];  // radians, for the height step
  alignas(64) double latitude[batch::kBlockSize];
  alignas(64) double correction[batch::kBlockSize];  // the height grid's
  std::uint8_t status[batch::kBlockSize];
  std::uint8_t verdict[batch::kBlockSize];

  // The kernel's verdicts on lanes still on the way.
  void take(PointStatus rejection, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      if (status[i] != 0) continue;
      if (verdict[i] == batch::kRejected) status[i] = static_cast<std::uint8_t>(rejection);
      if (verdict[i] == batch::kScalarAgain) status[i] = kConvertAgain;
    }
  }
  void markNotFinite(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      if (status[i] == 0 && !(std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(z[i])))
        status[i] = static_cast<std::uint8_t>(PointStatus::notFinite);
  }
  // Failed lanes go on as the origin, so that no iteration runs long on them.
  void clearFailed(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
      if (status[i] != 0) x[i] = y[i] = z[i] = 0;
  }
};

void Transformer::Steps::runBlock(Block& b, std::size_t n) const {
  using Kind = SystemKernel::Kind;
  // Source -> geodetic -> geocentric; a non-finite input is refused first (after
  // the latitude test of the geodetic kind).
  if (sourceKernel.kind == Kind::geodetic) {
    for (std::size_t i = 0; i < n; ++i)
      if (std::fabs(b.y[i]) > 90)
        b.status[i] = static_cast<std::uint8_t>(PointStatus::latitudeOutOfRange);
  }
  b.markNotFinite(n);
  b.clearFailed(n);
  switch (sourceKernel.kind) {
    case Kind::geocentric:
      break;
    case Kind::geodetic:
      for (std::size_t i = 0; i < n; ++i) {
        b.x[i] *= kDegToRad;
        b.y[i] *= kDegToRad;
      }
      break;
    case Kind::transverseMercator:
      batch::transverseMercatorInverse(sourceKernel.projection, n, b.x, b.y, b.verdict);
      b.take(PointStatus::sourceRejected, n);
      break;
    case Kind::lambert:
      batch::lambertInverse(sourceKernel.lambert, n, b.x, b.y, b.verdict);
      b.take(PointStatus::sourceRejected, n);
      break;
    case Kind::scalarProjection:
      for (std::size_t i = 0; i < n; ++i) {
        double L = 0, B = 0, H = 0;
        if (b.status[i] == 0 && !source.Cvt_Prj2LBH(b.x[i], b.y[i], b.z[i], &L, &B, &H))
          b.status[i] = static_cast<std::uint8_t>(PointStatus::sourceRejected);
        b.x[i] = L;
        b.y[i] = B;
        b.z[i] = H;
      }
      break;
  }
  b.clearFailed(n);
  if (sourceKernel.kind != Kind::geocentric)
    batch::geodeticToGeocentric(sourceKernel.ellipsoid, n, b.x, b.y, b.z);

  if (par7) batch::applyPar7(par7Terms, n, b.x, b.y, b.z);
  b.markNotFinite(n);
  b.clearFailed(n);

  // Geocentric -> geodetic -> destination.
  if (destinationKernel.kind != Kind::geocentric) {
    batch::geocentricToGeodetic(destinationKernel.ellipsoid, n, b.x, b.y, b.z);
    std::copy_n(b.x, n, b.longitude);
    std::copy_n(b.y, n, b.latitude);
  }
  switch (destinationKernel.kind) {
    case Kind::geocentric:
      break;
    case Kind::geodetic:
      for (std::size_t i = 0; i < n; ++i) {
        b.x[i] *= kRadToDeg;
        b.y[i] *= kRadToDeg;
      }
      break;
    case Kind::transverseMercator:
      batch::transverseMercatorForward(destinationKernel.projection, n, b.x, b.y, b.verdict);
      b.take(PointStatus::destinationRejected, n);
      break;
    case Kind::lambert:
      batch::lambertForward(destinationKernel.lambert, n, b.x, b.y, b.verdict);
      b.take(PointStatus::destinationRejected, n);
      break;
    case Kind::scalarProjection:
      for (std::size_t i = 0; i < n; ++i) {
        if (b.status[i] == 0 && !destination.Cvt_LBH2Prj(b.longitude[i], b.latitude[i], b.z[i],
                                                         &b.x[i], &b.y[i], &b.z[i]))
          b.status[i] = static_cast<std::uint8_t>(PointStatus::destinationRejected);
      }
      break;
  }

  if (grid) {
    // The grid's own bilinear lookup: CQaAltCvt::Cvt_Geo2Alt and Cvt_Alt2Geo add
    // the same float, negated for the first.
    batch::gridCorrection(gridView, n, b.longitude, b.latitude, b.correction, b.verdict);
    for (std::size_t i = 0; i < n; ++i) {
      if (b.status[i] != 0) continue;
      if (b.verdict[i] == batch::kRejected)
        b.status[i] = static_cast<std::uint8_t>(PointStatus::noHeightCorrection);
      else
        b.z[i] += heightStep == HeightStep::toLocal ? -b.correction[i] : b.correction[i];
    }
  }
  b.markNotFinite(n);
}

std::size_t Transformer::Steps::convertRange(std::size_t begin, std::size_t end, double* x,
                                             std::size_t xStride, double* y, std::size_t yStride,
                                             double* z, std::size_t zStride, PointStatus* status,
                                             std::size_t statusStride) const {
  Block b;
  std::size_t converted = 0;
  for (std::size_t first = begin; first < end; first += batch::kBlockSize) {
    const std::size_t n = std::min(batch::kBlockSize, end - first);
    const std::size_t lanes =
        (n + batch::kLaneMultiple - 1) / batch::kLaneMultiple * batch::kLaneMultiple;
    for (std::size_t i = 0; i < n; ++i) {
      b.x[i] = *at(x, xStride, first + i);
      b.y[i] = *at(y, yStride, first + i);
      b.z[i] = z != nullptr ? *at(z, zStride, first + i) : 0;
    }
    std::fill(b.x + n, b.x + lanes, 0.0);
    std::fill(b.y + n, b.y + lanes, 0.0);
    std::fill(b.z + n, b.z + lanes, 0.0);
    std::fill_n(b.status, lanes, std::uint8_t{0});
    runBlock(b, lanes);

    for (std::size_t i = 0; i < n; ++i) {
      double* px = at(x, xStride, first + i);
      double* py = at(y, yStride, first + i);
      double* pz = z != nullptr ? at(z, zStride, first + i) : nullptr;
      PointStatus s = static_cast<PointStatus>(b.status[i]);
      if (b.status[i] == kConvertAgain) {
        s = convertPoint(px, py, pz);
      } else {
        const bool ok = s == PointStatus::converted;
        *px = ok ? b.x[i] : kFailedCoordinate;
        *py = ok ? b.y[i] : kFailedCoordinate;
        if (pz != nullptr) *pz = ok ? b.z[i] : kFailedCoordinate;
      }
      if (status != nullptr) *at(status, statusStride, first + i) = s;
      converted += s == PointStatus::converted;
    }
  }
  return converted;
}

}  // namespace qageocvt
