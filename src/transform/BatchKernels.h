// The vector kernels of the Transformer's batch path. Each runs one step of the
// chain in place over n points held in aligned arrays (n a multiple of
// kLaneMultiple), with the formulas, branches, thresholds and order of operations
// of the scalar classes (GeocentricEllipsoid, CQaPar7Cvt, CQaGeoTrans, CLambert1SP):
// the same generic formulas on vectors, so that each lane agrees with the scalar
// call to the last bit or two; the elementary functions differ (SLEEF's, within
// 1 ulp) and products may fuse with sums. The best Highway target the CPU offers
// is chosen at the first call.
#pragma once

#include <qageocvt/Transformer.h>

#include <cstddef>
#include <cstdint>

#include "geocvt/Lambert1SP.h"
#include "geocvt/QaGeoTrans.h"

namespace qageocvt::batch {

inline constexpr std::size_t kBlockSize = 256;
inline constexpr std::size_t kLaneMultiple = 8;  // the widest vector of doubles

// What a projection kernel says about a lane.
enum Verdict : std::uint8_t {
  kAccepted = 0,
  kRejected = 1,     // the scalar engine returns a status for this point
  kScalarAgain = 2,  // a rare branch the kernel does not take: ask the scalar engine
};

struct EllipsoidTerms {
  double a, b, e2;
};

struct Par7Terms {
  double dx, dy, dz, scale;
  double forward[9];  // row-major, as CQaPar7Cvt keeps it
  double reverse[9];  // its transpose
  DatumDirection direction;
};

// L, B, H (radians, metres) in x, y, z become X, Y, Z.
void geodeticToGeocentric(const EllipsoidTerms& terms, std::size_t n, double* x, double* y,
                          double* z);
// X, Y, Z become L, B, H.
void geocentricToGeodetic(const EllipsoidTerms& terms, std::size_t n, double* x, double* y,
                          double* z);
// The seven parameters in the terms' direction (Par7Kernel.cpp).
void applyPar7(const Par7Terms& terms, std::size_t n, double* x, double* y, double* z);
// Longitude in x and latitude in y (radians) become easting and northing.
void transverseMercatorForward(const TransverseMercatorTerms& terms, std::size_t n, double* x,
                               double* y, std::uint8_t* verdict);
// Easting in x and northing in y become longitude and latitude.
void transverseMercatorInverse(const TransverseMercatorTerms& terms, std::size_t n, double* x,
                               double* y, std::uint8_t* verdict);

// Longitude in x and latitude in y become easting and northing (CLambert1SP).
void lambertForward(const LambertTerms& terms, std::size_t n, double* x, double* y,
                    std::uint8_t* verdict);
// Easting in x and northing in y become longitude and latitude.
void lambertInverse(const LambertTerms& terms, std::size_t n, double* x, double* y,
                    std::uint8_t* verdict);

// True when x, y and z hold no infinity and no NaN.
bool allFinite(std::size_t n, const double* x, const double* y, const double* z);

// The name of the Highway target the kernels run on ("AVX3", "AVX2", "EMU128"...).
const char* kernelTarget();

}  // namespace qageocvt::batch
