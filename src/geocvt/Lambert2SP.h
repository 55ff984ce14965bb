// CLambert2SP: the ellipsoidal Lambert conformal conic with two standard
// parallels (EPSG method 9802), computed by turning the two-parallel definition
// into the equivalent one-parallel one (latitude of origin φ₀' = asin n, scale
// factor k₀', false northing FN') and running a CLambert1SP on it (Snyder 1987,
// eqs. 15-8 to 15-10; EPSG Guidance Note 7-2, §3.2.1.1). The standard parallels
// are in degrees at this interface; all other angles in radians, lengths in metres.
//
// The one-parallel set-up is fixed with the parameters; a set-up that the
// one-parallel engine rejects is remembered, and every conversion then returns its
// bits, translated into this class's Status.
#pragma once

#include "geocvt/Lambert1SP.h"

namespace qageocvt {

class CLambert2SP {
 public:
  enum Status : int {
    kLatitudeRange = 0x0001,
    kLongitudeRange = 0x0002,
    kEastingRange = 0x0004,
    kNorthingRange = 0x0008,  // northing outside FN' ± ΔN, or no settled latitude
    kFirstParallel = 0x0010,
    kSecondParallel = 0x0020,
    kOriginLatitude = 0x0040,
    kCentralMeridian = 0x0080,
    kSemiMajor = 0x0100,
    kFlattening = 0x0200,
    kOppositeParallels = 0x0400,  // P₁ = -P₂
    kBothParallelsZero = 0x0800,
    kScaleFactor = 0x1000,
  };

  // Parallels (radians) closer than this (0.6 mm on the ground) are one, a
  // tangent cone whose origin is that parallel: the cone constant
  // ln(m₁ / m₂) / ln(t₁ / t₂) would be 0 / 0.
  static constexpr double kEqualParallels = 1e-10;

  // WGS84, parallels 40° and 50°, origin 45°, central meridian 0.
  CLambert2SP();

  int SetPrjPar(double a, double f, double lat0, double lon0, double stdPar1Deg, double stdPar2Deg,
                double falseEasting, double falseNorthing);
  void GetPrjPar(double* a, double* f, double* lat0, double* lon0, double* stdPar1Deg,
                 double* stdPar2Deg, double* falseEasting, double* falseNorthing) const;
  int BL2Prj(double lat, double lon, double* easting, double* northing) const;
  int Prj2BL(double easting, double northing, double* lat, double* lon) const;

  // The engine the conversions run, and whether its set-up was accepted (else
  // every conversion is refused).
  const CLambert1SP& oneParallel() const { return m_oneParallel; }
  bool setupAccepted() const { return m_setupStatus == 0; }

  // The equivalent one-parallel set.
  double equivalentOriginLatitude() const { return m_equivLat0; }
  double equivalentScale() const { return m_equivScale; }
  double equivalentFalseNorthing() const { return m_equivFalseNorthing; }

 private:
  static int translateOneParallelStatus(int oneParallelStatus);
  // A conversion's answer while the set-up is rejected: its own input bits first.
  int rejectedSetup(int inputStatus) const { return inputStatus ? inputStatus : m_setupStatus; }

  double m_a = 0;
  double m_f = 0;
  double m_stdPar1 = 0;
  double m_stdPar2 = 0;
  double m_lat0 = 0;
  double m_lon0 = 0;
  double m_falseNorthing = 0;
  double m_falseEasting = 0;
  double m_equivLat0 = 0;
  double m_equivScale = 0;
  double m_equivFalseNorthing = 0;
  int m_setupStatus = 0;  // translated status of the one-parallel set-up
  CLambert1SP m_oneParallel;
};

}  // namespace qageocvt
