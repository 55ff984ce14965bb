// CQaGeoCvt's point conversions: geodetic <-> geocentric and the projection
// dispatch geodetic <-> projected by ProjectionKind.
#include <qageocvt/QaGeoCvt.h>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeoCvtEngine.h"

using namespace qageocvt;

int CQaGeoCvt::Cvt_LBH2CXYZ(double L, double B, double H, double* X, double* Y, double* Z) const {
  // For the geocentric kind the inputs are passed through unchanged; the real conversion for that
  // kind is in Cvt_LBH2Prj and Cvt_Prj2LBH.
  if (m_projection == kProjGeocentric) {
    *X = L;
    *Y = B;
    *Z = H;
    return 1;
  }
  m_engine->ellipsoid().LBH2CXYZ(L, B, H, X, Y, Z);
  return 1;
}

int CQaGeoCvt::Cvt_CXYZ2LBH(double X, double Y, double Z, double* L, double* B, double* H) const {
  if (m_projection == kProjGeocentric) {
    *L = X;
    *B = Y;
    *H = Z;
    return 1;
  }
  m_engine->ellipsoid().CXYZ2LBH(X, Y, Z, L, B, H);
  return 1;
}

// Returns 1 on success and 0 when the projection reports any status bit. Angles are in radians on
// the geodetic side, while the geodetic kind's x and y are degrees: L = π/2 gives x = 90.
int CQaGeoCvt::Cvt_LBH2Prj(double L, double B, double H, double* x, double* y, double* z) const {
  switch (m_projection) {
    case kProjGeodetic:
      *x = L * kRadToDeg;
      *y = B * kRadToDeg;
      break;
    case kProjGeocentric:
      m_engine->ellipsoid().LBH2CXYZ(L, B, H, x, y, z);
      return 1;
    case kProjLambert:
      if (std::get<Engine::Lambert>(m_engine->engine).projection.BL2Prj(B, L, x, y)) return 0;
      break;
    default:
      // A point 10° from the central meridian sets kBeyondNineDegrees, so this returns 0 with x
      // and y already written but z untouched.
      if (std::get<CQaGeoTrans>(m_engine->engine).BL2Prj(B, L, x, y)) return 0;
      break;
  }
  *z = H;
  return 1;
}

int CQaGeoCvt::Cvt_Prj2LBH(double x, double y, double z, double* L, double* B, double* H) const {
  switch (m_projection) {
    case kProjGeodetic:
      *L = x * kDegToRad;
      *B = y * kDegToRad;
      break;
    case kProjGeocentric:
      // Calls the ellipsoid directly, since Cvt_CXYZ2LBH would only copy the values for this kind.
      m_engine->ellipsoid().CXYZ2LBH(x, y, z, L, B, H);
      return 1;
    case kProjLambert:
      if (std::get<Engine::Lambert>(m_engine->engine).projection.Prj2BL(x, y, B, L)) return 0;
      break;
    default:
      if (std::get<CQaGeoTrans>(m_engine->engine).Prj2BL(x, y, B, L)) return 0;
      break;
  }
  *H = z;
  return 1;
}
