/*
 * Routes points between a system's own coordinates and geocentric ones through longitude, latitude
 * and height, except for the geocentric kind, whose coordinates are copied straight across.
 */
#include "geocvt/SystemGeocentric.h"

#include "geocvt/EngineAccess.h"
#include "geocvt/GeoConstants.h"

namespace qageocvt {

bool isGeocentricSystem(const CQaGeoCvt& cvt) {
  return EngineAccess::projection(cvt) == kProjGeocentric;
}

bool systemToGeocentric(const CQaGeoCvt& cvt, double x, double y, double z, double* X, double* Y,
                        double* Z) {
  if (isGeocentricSystem(cvt)) {
    *X = x;
    *Y = y;
    *Z = z;
    return true;
  }
  double L = 0, B = 0, H = 0;
  if (!cvt.Cvt_Prj2LBH(x, y, z, &L, &B, &H)) return false;
  cvt.Cvt_LBH2CXYZ(L, B, H, X, Y, Z);
  return true;
}

bool geocentricToSystem(const CQaGeoCvt& cvt, double X, double Y, double Z, double* x, double* y,
                        double* z, double* L, double* B) {
  double lon = 0, lat = 0, H = 0;
  if (isGeocentricSystem(cvt)) {
    *x = X;
    *y = Y;
    *z = Z;
    // Only Cvt_Prj2LBH computes real angles for this kind, and it runs only when an angle is
    // wanted.
    if (L != nullptr || B != nullptr) cvt.Cvt_Prj2LBH(X, Y, Z, &lon, &lat, &H);
  } else {
    cvt.Cvt_CXYZ2LBH(X, Y, Z, &lon, &lat, &H);
    // On rejection L and B stay unwritten, although the angles are already known.
    if (!cvt.Cvt_LBH2Prj(lon, lat, H, x, y, z)) return false;
  }
  if (L != nullptr) *L = lon;
  if (B != nullptr) *B = lat;
  return true;
}

}  // namespace qageocvt
