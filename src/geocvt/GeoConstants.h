// Constants of the geodetic core. The conversion factors are the exact doubles
// that the library's files and dialogs have always used.
#pragma once

namespace qageocvt {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kDegToRad = 0.017453292519943295;

// WGS84, the default ellipsoid of every engine.
inline constexpr double kWgs84A = 6378137.0;
inline constexpr double kWgs84B = 6356752.314245179;
inline constexpr double kWgs84F = 0.0033528106647474805;

// The flattenings the engines serve, 1/350 to 1/250 (the earth's reference
// ellipsoids), as inverse flattenings; a non-number is not served.
inline constexpr double kMinInverseFlattening = 250;
inline constexpr double kMaxInverseFlattening = 350;
inline constexpr bool servesInverseFlattening(double inverseFlattening) {
  return inverseFlattening >= kMinInverseFlattening && inverseFlattening <= kMaxInverseFlattening;
}

// The Lambert kind's second ellipsoid value is the flattening itself, or the
// semi-minor axis when above 1; 0 stands for WGS84's.
inline constexpr double lambertFlattening(double a, double value) {
  const double f = value > 1 ? (a - value) / a : value;
  return f == 0 ? kWgs84F : f;
}

// Projection kinds (ProjectionKind).
inline constexpr int kProjGeodetic = 0;
inline constexpr int kProjTransverseMercator = 1;
inline constexpr int kProjGaussKruger = 2;
inline constexpr int kProjUtm = 3;
inline constexpr int kProjLambert = 4;
inline constexpr int kProjGeocentric = 5;

// Ellipsoid kinds (EllipsoidKind) with table values.
inline constexpr int kEllipsoidUserDefined = 4;

inline constexpr double kUtmScale = 0.9996;
inline constexpr double kSouthFalseNorthing = 10000000.0;

}  // namespace qageocvt
