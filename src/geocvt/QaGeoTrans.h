// CQaGeoTrans: the geodetic engine of every projection kind except Lambert. It
// holds two independent blocks: the transverse Mercator block (projection of
// latitude/longitude to easting/northing and back) and the ellipsoid block of the
// geocentric conversions (GeocentricEllipsoid).
//
// Transverse Mercator: the classical series (Thomas 1952, "Conformal projections
// in geodesy and cartography", US C&GS Special Publication 251; the same terms as
// Snyder 1987, eqs. 8-9 to 8-10 and 8-17 to 8-18, extended to the eighth power):
// meridian arc as a series in sin 2kφ, northing to Δλ⁸ and easting to Δλ⁷, the
// inverse from a footpoint latitude (Newton steps on the arc) to d⁸ and d⁷.
// Against an exact transverse Mercator it stays within 0.1 mm up to 3° from the
// central meridian and within 1 mm up to 6° (see the tests).
//
// Sign and order conventions: BL2Prj takes latitude first and returns easting
// first; Prj2BL takes easting first and returns latitude first. The central
// meridian is kept in [-π, π]. Every operation returns a set of Status bits, 0 for
// success.
#pragma once

#include "geocvt/GeoConstants.h"
#include "geocvt/GeocentricEllipsoid.h"

namespace qageocvt {

// The constants of a transverse Mercator set-up, as the batch kernels take them.
struct TransverseMercatorTerms {
  double a, e2, ep2, lon0, falseEasting, falseNorthing, scale;
  double arcA, arcB, arcC, arcD, arcE, arcAtOrigin;
  double footpoint2, footpoint4, footpoint6, footpoint8;
  double inverseMeridionalRadius;            // 1 / R(0) = 1 / (a (1 - e²))
  double muPerNorthing, muAtOrigin;          // rectifying latitude μ = M / A' of a northing
  double inverseScaledA, inverseOneMinusE2;  // 1 / (a k₀), 1 / (1 - e²)
  double eastingRange, northingRange;
};

class CQaGeoTrans {
 public:
  enum Status : int {
    kLatitudeRange = 0x0001,      // BL2Prj: φ outside [-π/2, π/2]
    kLongitudeRange = 0x0002,     // BL2Prj: λ more than π/2 from the central meridian
    kEastingRange = 0x0004,       // Prj2BL: easting outside FE ± ΔE
    kNorthingRange = 0x0008,      // Prj2BL: northing outside FN ± ΔN
    kOriginLatitude = 0x0010,     // SetPrjPar: φ₀ outside [-π/2, π/2]
    kCentralMeridian = 0x0020,    // SetPrjPar: λ₀ below -π or above 2π
    kSemiMajor = 0x0040,          // SetPrjPar: a <= 0
    kSemiMinor = 0x0080,          // SetPrjPar: b <= 0
    kMinorAboveMajor = 0x0100,    // SetPrjPar: b > a
    kScaleFactor = 0x0200,        // SetPrjPar: k₀ outside [0.3, 3]
    kBeyondNineDegrees = 0x0400,  // |Δλ| > 9°; the result is written all the same
  };
  // 9° in radians: beyond this the series loses its accuracy.
  static constexpr double kSeriesLimit = 0.15707963267948966;

  // A latitude the inverse series carried past a pole is folded back over it,
  // the longitude turned by 180°; the longitude is then brought into -π .. 2π.
  static void foldOverPole(double* lat, double* lon);

  CQaGeoTrans();
  virtual ~CQaGeoTrans() = default;
  CQaGeoTrans(const CQaGeoTrans&) = default;
  CQaGeoTrans& operator=(const CQaGeoTrans&) = default;

  // Transverse Mercator block. Nothing changes when a bit is returned.
  int SetPrjPar(double a, double b, double lat0, double lon0, double falseEasting,
                double falseNorthing, double scale);
  void GetPrjPar(double* a, double* b, double* lat0, double* lon0, double* falseEasting,
                 double* falseNorthing, double* scale) const;
  int BL2Prj(double lat, double lon, double* easting, double* northing) const;
  int Prj2BL(double easting, double northing, double* lat, double* lon) const;
  TransverseMercatorTerms terms() const;

  // Ellipsoid block.
  void SetEllipsoid(double a, double b) { m_ellipsoid.SetEllipsoid(a, b); }
  const GeocentricEllipsoid& ellipsoid() const { return m_ellipsoid; }
  void LBH2CXYZ(double L, double B, double H, double* X, double* Y, double* Z) const {
    m_ellipsoid.LBH2CXYZ(L, B, H, X, Y, Z);
  }
  void CXYZ2LBH(double X, double Y, double Z, double* L, double* B, double* H) const {
    m_ellipsoid.CXYZ2LBH(X, Y, Z, L, B, H);
  }

 private:
  // M(φ) from φ, sin φ and cos φ.
  double meridianArc(double lat, double s, double c) const;
  // e², e'², the meridian-arc coefficients and the footpoint series of a and b.
  void setEllipsoidTerms(double a, double b);
  // The terms of the inverse that depend on k₀ and φ₀ as well as on the
  // ellipsoid: m_muPerNorthing, m_muAtOrigin, m_inverseScaledA.
  void setScaledTerms();

  // Transverse Mercator block: WGS84 with no offsets until SetPrjPar. The
  // ellipsoid's terms (e², e'², A' to E', the footpoint series) are computed by
  // setEllipsoidTerms for the default as for any other ellipsoid.
  double m_a = kWgs84A;
  double m_b = kWgs84B;
  double m_e2 = 0;
  double m_ep2 = 0;
  double m_lat0 = 0;
  double m_lon0 = 0;
  double m_falseNorthing = 0;
  double m_falseEasting = 0;
  double m_scale = 1;
  double m_arcA = 0;
  double m_arcB = 0;
  double m_arcC = 0;
  double m_arcD = 0;
  double m_arcE = 0;
  // The accepted ranges stay literal until SetPrjPar sets them to the pole's
  // northing and the easting 90° away: which points a default engine accepts
  // (±40000 km) is part of its behaviour.
  double m_eastingRange = 40000000;
  double m_northingRange = 40000000;
  double m_arcAtOrigin = 0;  // M(φ₀), fixed with the parameters
  // Coefficients of the footpoint start, fixed with the ellipsoid.
  double m_footpoint2 = 0;
  double m_footpoint4 = 0;
  double m_footpoint6 = 0;
  double m_footpoint8 = 0;
  double m_inverseMeridionalRadius = 0;  // 1 / (a (1 - e²)), for the Newton steps
  // μ = (northing - FN) m_muPerNorthing + m_muAtOrigin, the footpoint's seed.
  double m_muPerNorthing = 0;
  double m_muAtOrigin = 0;
  double m_inverseScaledA = 0;     // 1 / (a k₀)
  double m_inverseOneMinusE2 = 0;  // 1 / (1 - e²)

  GeocentricEllipsoid m_ellipsoid;
};

}  // namespace qageocvt
