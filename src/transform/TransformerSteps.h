// Transformer::Steps: what a Transformer copies from the objects it is built
// from, the scalar chain on one point (convertPoint) and the batch path over a
// range of a strided array (convertRange, BatchPipeline.cpp), which runs the
// chain a block at a time through the vector kernels of BatchKernels.h.
#pragma once

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>
#include <qageocvt/Transformer.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "geocvt/GeoConstants.h"
#include "height/GridInterpolation.h"
#include "transform/BatchKernels.h"

namespace qageocvt {

// The coordinates of a point that failed.
inline constexpr double kFailedCoordinate = std::numeric_limits<double>::infinity();

// A longitude in radians brought into [-pi, pi], as the way through geocentric
// coordinates (atan2) brings it.
inline double wrapLongitude(double longitude) {
  return std::fabs(longitude) <= kPi ? longitude : std::remainder(longitude, kTwoPi);
}

// The largest height the way without geocentric coordinates takes: beyond it
// the squares of X, Y, Z overflow on the way through them (their root is about
// 1.34e154), so such a point fails there as not finite, and here as well.
inline constexpr double kLargestHeight = 1e154;

// How the batch path treats one system: which kernel its projection has, and
// the engine's constants that kernel takes.
struct SystemKernel {
  enum class Kind { geodetic, geocentric, transverseMercator, lambert, scalarProjection };
  explicit SystemKernel(const CQaGeoCvt& cvt);

  Kind kind;
  batch::EllipsoidTerms ellipsoid;
  TransverseMercatorTerms projection{};
  LambertTerms lambert{};
};

struct Transformer::Steps {
  Steps(const CQaGeoCvt& sourceSystem, const CQaGeoCvt& destinationSystem,
        const CQaPar7Cvt* parameters, DatumDirection datumDirection, const CQaAltCvt* heightGrid,
        HeightStep step);
  // The grid view points into the grid's own values: a copy builds its own.
  Steps(const Steps& other)
      : Steps(other.source, other.destination, other.par7 ? &*other.par7 : nullptr, other.direction,
              other.grid ? &*other.grid : nullptr, other.heightStep) {}
  Steps& operator=(const Steps&) = delete;

  // The chain on one point; z may be null (height 0). A failed point's
  // coordinates become infinity.
  PointStatus convertPoint(double* x, double* y, double* z) const;
  // Points begin .. end of strided arrays, read from in and written to out (see
  // Transformer::transform); returns the number converted.
  std::size_t convertRange(std::size_t begin, std::size_t end,
                           const Transformer::Strided<const double>& in,
                           const Transformer::Strided<double>& out, PointStatus* status,
                           std::size_t statusStride) const;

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
  // False without a datum step between two non-geocentric systems on one
  // ellipsoid: longitude, latitude and height then go from the source straight
  // to the destination, without the round trip through X, Y, Z.
  bool throughGeocentric;
  SystemKernel sourceKernel;
  SystemKernel destinationKernel;
  batch::Par7Terms par7Terms{};

 private:
  PointStatus convert(double* x, double* y, double* z) const;
  struct Block;
  void runBlock(Block& block, std::size_t n) const;
};

}  // namespace qageocvt
