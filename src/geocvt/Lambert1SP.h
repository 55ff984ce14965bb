// CLambert1SP: the ellipsoidal Lambert conformal conic with one standard parallel
// (the latitude of origin φ₀) and a scale factor k₀ on it (Snyder 1987,
// "Map projections: a working manual", USGS PP 1395, eqs. 15-1 to 15-11 and
// 7-9 for the inverse latitude; EPSG method 9801). Radians and metres; the
// ellipsoid is given by a and the flattening f. Every operation returns a set of
// Status bits, 0 for success; outputs are written only on 0.
#pragma once

namespace qageocvt {

class CLambert1SP {
 public:
  enum Status : int {
    kLatitudeRange = 0x0001,    // φ outside [-π/2, π/2], or the pole at the cone's apex side
    kLongitudeRange = 0x0002,   // λ below -π or above 2π
    kEastingRange = 0x0004,     // easting outside FE ± ΔE
    kNorthingRange = 0x0008,    // northing outside FN ± ΔN, or the latitude did not settle
    kOriginLatitude = 0x0010,   // φ₀ beyond 90° less one arc-second, or within 4.89e-6 of 0
    kCentralMeridian = 0x0020,  // λ₀ below -π or above 2π
    kScaleFactor = 0x0040,      // k₀ below 1e-9
    kSemiMajor = 0x0080,        // a <= 0
    kFlattening = 0x0100,       // 1/f outside [250, 350]
  };
  // 90° less one arc-second, the largest usable parallel.
  static constexpr double kMaxParallel = 1.5707914786580854;
  // The inverse's latitude settles when it moves by at most 4.85e-10 rad; on
  // x = tan(π/4 - φ/2) that is tan(4.85e-10 / 2) relative to 1 + x x'.
  static constexpr double kHalfStepTolerance = 2.425e-10;

  int SetPrjPar(double a, double f, double lat0, double lon0, double falseEasting,
                double falseNorthing, double scale);
  int BL2Prj(double lat, double lon, double* easting, double* northing) const;
  int Prj2BL(double easting, double northing, double* lat, double* lon) const;

 protected:
  // Snyder's t(φ) and m(φ) for eccentricity e.
  static double tFunction(double lat, double e);
  static double mFunction(double lat, double e);

 private:
  double m_a = 6378137.0;
  double m_f = 0.0033528106647474805;
  double m_e = 0.08181919084262188;
  double m_halfE = 0.040909595421311;
  double m_n = 0.70710678118655;
  double m_rho0 = 6388838.2901212;
  double m_rhoOrigin = 6388838.2901211;
  double m_t0 = 0.41618115138974;
  double m_lnT0 = -0.8766346534346046;  // ln t₀
  double m_lat0 = 0.7853981633974483;
  double m_lon0 = 0;
  double m_falseNorthing = 0;
  double m_falseEasting = 0;
  double m_scale = 1;
  double m_eastingRange = 400000000;
  double m_northingRange = 400000000;
};

}  // namespace qageocvt
