// CLambert1SP: the ellipsoidal Lambert conformal conic with one standard parallel
// (the latitude of origin φ₀) and a scale factor k₀ on it (Snyder 1987,
// "Map projections: a working manual", USGS PP 1395, eqs. 15-1 to 15-11; EPSG
// method 9801); the conversions are LambertConic-inl.h's. The inverse takes the latitude from t =
// tan(π/4 - χ/2) of the conformal latitude χ by Karney's series (ConformalLatitude.h) instead of
// iterating Snyder 7-9: the same latitude to 1e-15 rad, where the iteration
// stops within about 1e-11 rad of it. Radians and metres; the
// ellipsoid is given by a and the flattening f. Every operation returns a set of
// Status bits, 0 for success; outputs are written only on 0.
#pragma once

#include "geocvt/ConformalLatitude.h"

namespace qageocvt {

// The constants of a one-parallel set-up.
struct LambertTerms {
  double e, halfE;
  double n;     // sin φ₀
  double rho0;  // ρ₀, the radius of the origin parallel
  double t0;    // t(φ₀)
  double lnT0;  // ln t₀
  double lon0, falseEasting, falseNorthing;
  conformal_latitude::Coefficients chiToPhi;
};

class CLambert1SP {
 public:
  enum Status : int {
    kLatitudeRange = 0x0001,    // φ outside [-π/2, π/2], or the pole away from the apex
    kLongitudeRange = 0x0002,   // λ below -π or above 2π
    kEastingRange = 0x0004,     // easting outside FE ± ΔE
    kNorthingRange = 0x0008,    // northing outside FN ± ΔN
    kOriginLatitude = 0x0010,   // |φ₀| beyond kMaxParallel or below kMinOriginLatitude
    kCentralMeridian = 0x0020,  // λ₀ below -π or above 2π
    kScaleFactor = 0x0040,      // k₀ below 1e-9
    kSemiMajor = 0x0080,        // a <= 0
    kFlattening = 0x0100,       // 1/f outside [250, 350]
  };
  // 90° less one arc-second, the largest usable parallel.
  static constexpr double kMaxParallel = 1.5707914786580854;
  // About one arc-second, as kMaxParallel from the pole: a flatter cone has
  // ρ₀ = a k₀ m(φ₀) / sin φ₀ above 1.3e12 m, where the northing ρ₀ - ρ cos θ, a
  // difference of two such numbers, rounds to 0.25 mm.
  static constexpr double kMinOriginLatitude = 4.89e-6;
  // ΔE = ΔN: ten times the earth's circumference, so only absurd input is refused.
  static constexpr double kPlaneHalfWidth = 400000000;

  // WGS84, origin 45°, central meridian 0, scale factor 1, no false offsets.
  CLambert1SP();

  int SetPrjPar(double a, double f, double lat0, double lon0, double falseEasting,
                double falseNorthing, double scale);
  int BL2Prj(double lat, double lon, double* easting, double* northing) const;
  int Prj2BL(double easting, double northing, double* lat, double* lon) const;

  const LambertTerms& terms() const { return m_terms; }

  // The bits of BL2Prj's own range tests of (φ, λ).
  static int geodeticStatus(double lat, double lon);

 private:
  // What the conversions read, all fixed by SetPrjPar (LambertConic-inl.h).
  LambertTerms m_terms{};
};

}  // namespace qageocvt
