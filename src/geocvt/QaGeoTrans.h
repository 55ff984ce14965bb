// CQaGeoTrans: the geodetic engine of every projection kind except Lambert. It
// holds two independent blocks: the transverse Mercator block (projection of
// latitude/longitude to easting/northing and back) and the ellipsoid block of the
// geocentric conversions (GeocentricEllipsoid).
//
// Transverse Mercator: the classical series of TransverseMercatorSeries.h
// (Thomas 1952, US C&GS Special Publication 251), which the batch kernels run too.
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
#include "geocvt/TransverseMercatorSeries.h"

namespace qageocvt {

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
  static constexpr double kSeriesLimit = transverse_mercator::kSeriesLimit;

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
  const TransverseMercatorTerms& terms() const { return m_tm; }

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
  // e², e'², the meridian-arc coefficients and the footpoint series of a and b.
  void setEllipsoidTerms(double a, double b);
  // The terms of the inverse that depend on k₀ and φ₀ as well as on the
  // ellipsoid: muPerNorthing, muAtOrigin, inverseScaledA.
  void setScaledTerms();

  // Transverse Mercator block: WGS84 with no offsets until SetPrjPar. The
  // ellipsoid's terms (e², e'², A' to E', the footpoint series) are computed by
  // setEllipsoidTerms for the default as for any other ellipsoid. The accepted
  // ranges stay literal until SetPrjPar sets them to the pole's northing and the
  // easting 90° away: which points a default engine accepts (±40000 km) is part
  // of its behaviour.
  double m_b = kWgs84B;
  double m_lat0 = 0;
  TransverseMercatorTerms m_tm{};

  GeocentricEllipsoid m_ellipsoid;
};

}  // namespace qageocvt
