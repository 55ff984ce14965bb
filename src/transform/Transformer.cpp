/*
 * Converts points between two coordinate systems, one at a time or over strided arrays shared
 * among threads. Steps copies the systems, the optional datum parameters and the optional height
 * grid, and decides once whether points go through geocentric X, Y, Z or straight through
 * longitude, latitude and height. A single point runs through convertPoint, which wraps convert
 * and marks failures; arrays go to convertRange in shares. The threads read one shared Steps, each
 * for its own index range.
 */
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>
#include <qageocvt/Transformer.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

#include "datum/Par7Model.h"
#include "geocvt/EngineAccess.h"
#include "geocvt/GeoConstants.h"
#include "geocvt/SystemGeocentric.h"
#include "height/GridInterpolation.h"
#include "transform/TransformerSteps.h"

namespace qageocvt {
namespace {

constexpr double kMaxLatitudeDegrees = 90;

bool allFinite(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

}  // namespace

// The kind stays scalarProjection when the system has neither a transverse Mercator nor a Lambert
// engine, or when the Lambert setup was not accepted. Only the terms that go with the chosen kind
// are filled in; the others keep their defaults.
SystemKernel::SystemKernel(const CQaGeoCvt& cvt) : kind(Kind::scalarProjection) {
  const GeocentricEllipsoid& e = EngineAccess::ellipsoid(cvt);
  ellipsoid = {e.a(), e.b(), e.e2()};
  switch (EngineAccess::projection(cvt)) {
    case kProjGeodetic:
      kind = Kind::geodetic;
      break;
    case kProjGeocentric:
      kind = Kind::geocentric;
      break;
    default:
      if (const CQaGeoTrans* trans = EngineAccess::transverseMercator(cvt)) {
        kind = Kind::transverseMercator;
        projection = trans->terms();
      } else if (const CLambert2SP* conic = EngineAccess::lambert(cvt);
                 conic != nullptr && conic->setupAccepted()) {
        kind = Kind::lambert;
        lambert = conic->oneParallel().terms();
      }
      break;
  }
}

Transformer::Steps::Steps(const CQaGeoCvt& sourceSystem, const CQaGeoCvt& destinationSystem,
                          const CQaPar7Cvt* parameters, DatumDirection datumDirection,
                          const CQaAltCvt* heightGrid, HeightStep step)
    : source(sourceSystem),
      destination(destinationSystem),
      direction(datumDirection),
      heightStep(step),
      sourceInDegrees(EngineAccess::projection(source) == kProjGeodetic),
      destinationInDegrees(EngineAccess::projection(destination) == kProjGeodetic),
      destinationGeocentric(isGeocentricSystem(destination)),
      sourceKernel(source),
      destinationKernel(destination) {
  if (parameters != nullptr) {
    par7 = *parameters;
    double rx = 0, ry = 0, rz = 0;
    par7->Get_Cvt_Par(&par7Terms.dx, &par7Terms.dy, &par7Terms.dz, &rx, &ry, &rz, &par7Terms.scale);
    par7model::rotation(rx, ry, rz, 1, par7Terms.forward);
    // The reverse matrix is the transpose of the forward one: entry 1 (row 0, column 1) lands in
    // entry 3.
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col)
        par7Terms.reverse[col * 3 + row] = par7Terms.forward[row * 3 + col];
    par7Terms.direction = direction;
  }
  using Kind = SystemKernel::Kind;
  // The direct way is right only when longitude and latitude mean the same on both sides, so a
  // datum step, a geocentric end or any difference in a or e2, compared exactly, forces the way
  // through X, Y, Z.
  throughGeocentric = par7.has_value() || sourceKernel.kind == Kind::geocentric ||
                      destinationKernel.kind == Kind::geocentric ||
                      sourceKernel.ellipsoid.a != destinationKernel.ellipsoid.a ||
                      sourceKernel.ellipsoid.e2 != destinationKernel.ellipsoid.e2;
  // A geocentric destination yields X, Y, Z rather than a height, so a grid given for it is
  // dropped and hasHeightStep answers false.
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

// Writes x, y and z only after the last check, so an early return leaves them as they came in. L
// and B are set on both ways because the height grid is looked up with them.
PointStatus Transformer::Steps::convert(double* x, double* y, double* z) const {
  double X = 0, Y = 0, Z = 0, L = 0, B = 0;
  // A NaN latitude passes this comparison and is caught by the finite test below; an infinite one
  // in degrees is reported here as out of range.
  if (sourceInDegrees && std::fabs(*y) > kMaxLatitudeDegrees)
    return PointStatus::latitudeOutOfRange;
  // Not every inverse projection refuses a NaN (the Lambert inverse's range test
  // lets it through and its clamps turn it into the pole): refuse it here.
  if (!allFinite(*x, *y, *z)) return PointStatus::notFinite;
  double outX = 0, outY = 0, outZ = 0;
  if (throughGeocentric) {
    if (!systemToGeocentric(source, *x, *y, *z, &X, &Y, &Z)) return PointStatus::sourceRejected;
    if (par7) {
      switch (direction) {
        case DatumDirection::sourceToDestination:
          par7->Cvt_WCXYZ2LCXYZExact(X, Y, Z, &X, &Y, &Z);
          break;
        case DatumDirection::sourceToDestinationFirstOrder:
          par7->Cvt_WCXYZ2LCXYZ(X, Y, Z, &X, &Y, &Z);
          break;
        case DatumDirection::destinationToSource:
          par7->Cvt_LCXYZ2WCXYZ(X, Y, Z, &X, &Y, &Z);
          break;
      }
    }
    if (!allFinite(X, Y, Z)) return PointStatus::notFinite;
    if (!geocentricToSystem(destination, X, Y, Z, &outX, &outY, &outZ, &L, &B))
      return PointStatus::destinationRejected;
  } else {
    double H = 0;
    if (!source.Cvt_Prj2LBH(*x, *y, *z, &L, &B, &H)) return PointStatus::sourceRejected;
    // A longitude of 3.5 radians becomes about -2.78 here, so both ways hand the grid lookup the
    // same range.
    L = wrapLongitude(L);
    if (!allFinite(L, B, H) || std::fabs(H) > kLargestHeight) return PointStatus::notFinite;
    if (!destination.Cvt_LBH2Prj(L, B, H, &outX, &outY, &outZ))
      return PointStatus::destinationRejected;
  }
  if (grid) {
    // The class answers 0 where it has no correction, which cannot be told
    // from a true 0, and takes any node below its no-value mark: ask the grid
    // itself, with no node beyond what a geoid can have.
    if (!interpolateCorrection(gridView, L, B, NodeRule::geoid))
      return PointStatus::noHeightCorrection;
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
    : Transformer(source, destination, nullptr, DatumDirection::sourceToDestination, nullptr,
                  HeightStep::toLocal) {}

Transformer::Transformer(const CQaGeoCvt& source, const CQaGeoCvt& destination,
                         const CQaPar7Cvt* par7, DatumDirection direction, const CQaAltCvt* grid,
                         HeightStep heightStep)
    : m_steps(std::make_unique<Steps>(source, destination, par7, direction, grid, heightStep)) {}

Transformer::Transformer(const Transformer& other)
    : m_steps(std::make_unique<Steps>(*other.m_steps)) {}

// The new Steps is built before the old one is released, so an exception while copying leaves this
// object as it was.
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

// Works on a local height, so z may be null for both reading and writing; on failure that local
// turns infinite too and reaches z through the same last store.
PointStatus Transformer::Steps::convertPoint(double* x, double* y, double* z) const {
  double height = z != nullptr ? *z : 0;
  const PointStatus status = convert(x, y, &height);
  if (status != PointStatus::converted) {
    *x = *y = height = kFailedCoordinate;
  }
  if (z != nullptr) *z = height;
  return status;
}

PointStatus Transformer::transform(double* x, double* y, double* z) const {
  return m_steps->convertPoint(x, y, z);
}

std::size_t Transformer::transform(std::size_t count, double* x, std::size_t xStride, double* y,
                                   std::size_t yStride, double* z, std::size_t zStride,
                                   PointStatus* status, std::size_t statusStride,
                                   unsigned threads) const {
  const Strided<double> points{x, xStride, y, yStride, z, zStride};
  return transform(count, {x, xStride, y, yStride, z, zStride}, points, status, statusStride,
                   threads);
}

std::size_t Transformer::transform(std::size_t count, const Strided<const double>& in,
                                   const Strided<double>& out, PointStatus* status,
                                   std::size_t statusStride, unsigned threads) const {
  auto run = [&](std::size_t begin, std::size_t end) {
    return m_steps->convertRange(begin, end, in, out, status, statusStride);
  };
  // Threads are used only when there are at least two points for each: 7 points with 4 threads run
  // on the caller alone, 8 are split.
  if (threads <= 1 || count < 2 * static_cast<std::size_t>(threads)) return run(0, count);

  // The caller's thread takes the first share; a thread that cannot be started
  // leaves its share to the caller as well.
  const std::size_t share = (count + threads - 1) / threads;
  // One slot per share, sized before any thread starts and never resized, so each worker writes
  // its own without a lock.
  std::vector<std::size_t> converted(threads, 0);
  std::vector<std::thread> workers;
  std::vector<unsigned> leftOver;
  workers.reserve(threads - 1);
  for (unsigned t = 1; t < threads; ++t) {
    // The share is rounded up, so late shares can be short or empty and both ends are clamped: 11
    // points on 5 threads give shares of 3, and the last thread gets 11 to 11.
    const std::size_t begin = std::min(count, t * share);
    const std::size_t end = std::min(count, begin + share);
    try {
      // t, begin and end are captured by value because they change or go out of scope while the
      // worker runs.
      workers.emplace_back([&, t, begin, end] { converted[t] = run(begin, end); });
    } catch (const std::system_error&) {
      leftOver.push_back(t);
    }
  }
  converted[0] = run(0, std::min(count, share));
  for (unsigned t : leftOver)
    converted[t] = run(std::min(count, t * share), std::min(count, (t + 1) * share));
  // The counts may be summed only after the join, since each worker writes its slot on its own
  // thread.
  for (std::thread& worker : workers) worker.join();
  std::size_t total = 0;
  for (std::size_t c : converted) total += c;
  return total;
}

}  // namespace qageocvt
