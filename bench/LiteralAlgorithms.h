// The four inverse conversions exactly as their classical iterations run them,
// step by step and with their own stopping rules, as the yardstick for the
// library's faster forms (AccuracyReport.cpp): the geocentric latitude by the
// fixed-point passes from latitude 0 to 1e-16, the tangent-plane passes to 1e-9,
// the Lambert latitude by Snyder 7-9 passes to 4.85e-10 rad, and the transverse
// Mercator footpoint by five Newton steps from m / R(0). Each takes the engine's
// constants (terms()) so that only the algorithm differs. Radians and metres.
#pragma once

#include "geocvt/Lambert1SP.h"
#include "geocvt/QaGeoTrans.h"

namespace qageocvt::literal {

void cxyz2lbh(double a, double b, double X, double Y, double Z, double* L, double* B, double* H);
void tpc2lbh(double E, double N, double U, double Bs, double Hs, double L0, double B0, double H0,
             double* L, double* B, double* H);
// Returns the engine's status bits (0, or 0x0008 when the passes do not settle).
int lambertPrj2BL(const LambertTerms& t, double easting, double northing, double* lat, double* lon);
// The plane-range test is left out: the callers stay inside it.
int transverseMercatorPrj2BL(const TransverseMercatorTerms& t, double easting, double northing,
                             double* lat, double* lon);

}  // namespace qageocvt::literal
