// A system's own coordinates (as Cvt_Prj2LBH takes them) to and from geocentric
// X, Y, Z, for every projection kind. Chains that go projected -> geodetic ->
// geocentric and back use these instead of the two calls in a row: for the
// geocentric kind the projected coordinates already are X, Y, Z and its
// Cvt_LBH2CXYZ / Cvt_CXYZ2LBH copy their inputs, so the two calls in a row would
// hand longitude, latitude and height on as if they were X, Y, Z.
#pragma once

#include <qageocvt/QaGeoCvt.h>

namespace qageocvt {

// True for the geocentric kind (5).
bool isGeocentricSystem(const CQaGeoCvt& cvt);

// Projected -> geocentric; false when the projection rejects the point.
bool systemToGeocentric(const CQaGeoCvt& cvt, double x, double y, double z, double* X, double* Y,
                        double* Z);

// Geocentric -> projected; false when the projection rejects the point. When L
// and B are not null they receive the point's longitude and latitude (radians).
bool geocentricToSystem(const CQaGeoCvt& cvt, double X, double Y, double Z, double* x, double* y,
                        double* z, double* L = nullptr, double* B = nullptr);

}  // namespace qageocvt
