// Transformer::Steps::convertRange: the chain a block at a time. Each block of up
// to batch::kBlockSize points is gathered from the strided input arrays into
// aligned local arrays, taken through every step by a vector kernel (or, for a
// projection without one, by the scalar engine lane by lane), and scattered to
// the output arrays. Each step marks the points it rejects with the status the
// scalar chain gives them; a point that a kernel leaves to the scalar engine is
// converted again, from the caller's input (not yet overwritten when input and
// output are the same arrays), by convertPoint.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "geocvt/GeoConstants.h"
#include "transform/GridKernel.h"
#include "transform/TransformerSteps.h"

namespace qageocvt {
namespace {

// A lane's status while its block is on the way: a PointStatus, or this mark.
constexpr std::uint8_t kConvertAgain = 0xff;

template <typename T>
T* at(T* base, std::size_t stride, std::size_t i) {
  using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + i * stride);
}

// Points first .. first + n of a strided array into a block's array and back.
void gather(const double* from, std::size_t stride, std::size_t first, std::size_t n, double* to) {
  if (stride == sizeof(double)) {
    std::copy_n(from + first, n, to);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) to[i] = *at(from, stride, first + i);
}

void scatter(const double* from, std::size_t n, double* to, std::size_t stride, std::size_t first) {
  if (stride == sizeof(double)) {
    std::copy_n(from, n, to + first);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) *at(to, stride, first + i) = from[i];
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
  // Whether some lane has a status: a block without one skips the per-lane
  // bookkeeping below and is written back whole.
  bool failures = false;

  void reject(std::size_t i, PointStatus rejection) {
    status[i] = static_cast<std::uint8_t>(rejection);
    failures = true;
  }
  // The kernel's verdicts on lanes still on the way (n is a multiple of 8).
  void take(PointStatus rejection, std::size_t n) {
    std::uint64_t any = 0;
    for (std::size_t i = 0; i < n; i += sizeof any) {
      std::uint64_t eight = 0;
      std::memcpy(&eight, verdict + i, sizeof eight);
      any |= eight;
    }
    if (any == 0) return;
    for (std::size_t i = 0; i < n; ++i) {
      if (status[i] != 0) continue;
      if (verdict[i] == batch::kRejected) reject(i, rejection);
      if (verdict[i] == batch::kScalarAgain) {
        status[i] = kConvertAgain;
        failures = true;
      }
    }
  }
  void markNotFinite(std::size_t n) {
    if (batch::allFinite(n, x, y, z)) return;
    for (std::size_t i = 0; i < n; ++i)
      if (status[i] == 0 && !(std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(z[i])))
        reject(i, PointStatus::notFinite);
  }
  // Failed lanes go on as the origin, so that no iteration runs long on them.
  void clearFailed(std::size_t n) {
    if (!failures) return;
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
      if (std::fabs(b.y[i]) > 90) b.reject(i, PointStatus::latitudeOutOfRange);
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
          b.reject(i, PointStatus::sourceRejected);
        b.x[i] = L;
        b.y[i] = B;
        b.z[i] = H;
      }
      break;
  }
  b.clearFailed(n);
  if (throughGeocentric) {
    if (sourceKernel.kind != Kind::geocentric)
      batch::geodeticToGeocentric(sourceKernel.ellipsoid, n, b.x, b.y, b.z);
    if (par7) batch::applyPar7(par7Terms, n, b.x, b.y, b.z);
  } else {
    for (std::size_t i = 0; i < n; ++i) {
      b.x[i] = wrapLongitude(b.x[i]);
      if (b.status[i] == 0 && std::fabs(b.z[i]) > kLargestHeight)
        b.reject(i, PointStatus::notFinite);
    }
  }
  b.markNotFinite(n);
  b.clearFailed(n);

  // Geocentric -> geodetic -> destination.
  if (destinationKernel.kind != Kind::geocentric) {
    if (throughGeocentric)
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
          b.reject(i, PointStatus::destinationRejected);
      }
      break;
  }

  if (grid) {
    // The grid's own bilinear lookup: CQaAltCvt::Cvt_Geo2Alt and Cvt_Alt2Geo add
    // the same float, negated for the first.
    batch::gridCorrection(gridView, n, b.longitude, b.latitude, b.correction, b.verdict);
    b.take(PointStatus::noHeightCorrection, n);
    for (std::size_t i = 0; i < n; ++i)
      if (b.status[i] == 0)
        b.z[i] += heightStep == HeightStep::toLocal ? -b.correction[i] : b.correction[i];
  }
  b.markNotFinite(n);
}

std::size_t Transformer::Steps::convertRange(std::size_t begin, std::size_t end,
                                             const Transformer::Strided<const double>& in,
                                             const Transformer::Strided<double>& out,
                                             PointStatus* status, std::size_t statusStride) const {
  Block b;
  std::size_t converted = 0;
  for (std::size_t first = begin; first < end; first += batch::kBlockSize) {
    const std::size_t n = std::min(batch::kBlockSize, end - first);
    const std::size_t lanes =
        (n + batch::kLaneMultiple - 1) / batch::kLaneMultiple * batch::kLaneMultiple;
    gather(in.x, in.xStride, first, n, b.x);
    gather(in.y, in.yStride, first, n, b.y);
    if (in.z != nullptr)
      gather(in.z, in.zStride, first, n, b.z);
    else
      std::fill_n(b.z, n, 0.0);
    std::fill(b.x + n, b.x + lanes, 0.0);
    std::fill(b.y + n, b.y + lanes, 0.0);
    std::fill(b.z + n, b.z + lanes, 0.0);
    std::fill_n(b.status, lanes, std::uint8_t{0});
    b.failures = false;
    runBlock(b, lanes);

    if (!b.failures) {
      scatter(b.x, n, out.x, out.xStride, first);
      scatter(b.y, n, out.y, out.yStride, first);
      if (out.z != nullptr) scatter(b.z, n, out.z, out.zStride, first);
      if (status != nullptr && statusStride == sizeof(PointStatus))
        std::fill_n(status + first, n, PointStatus::converted);
      else if (status != nullptr)
        for (std::size_t i = 0; i < n; ++i)
          *at(status, statusStride, first + i) = PointStatus::converted;
      converted += n;
      continue;
    }
    for (std::size_t i = 0; i < n; ++i) {
      double* px = at(out.x, out.xStride, first + i);
      double* py = at(out.y, out.yStride, first + i);
      double* pz = out.z != nullptr ? at(out.z, out.zStride, first + i) : nullptr;
      PointStatus s = static_cast<PointStatus>(b.status[i]);
      if (b.status[i] == kConvertAgain) {
        double x = *at(in.x, in.xStride, first + i);
        double y = *at(in.y, in.yStride, first + i);
        double z = in.z != nullptr ? *at(in.z, in.zStride, first + i) : 0;
        s = convertPoint(&x, &y, &z);
        *px = x;
        *py = y;
        if (pz != nullptr) *pz = z;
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
