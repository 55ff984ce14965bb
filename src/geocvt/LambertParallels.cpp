/*
 * Reads a converter's whole parameter set and writes it back with only the packed parallels
 * replaced.
 */
#include "geocvt/LambertParallels.h"

#include "geocvt/GeoConstants.h"
#include "geocvt/ParallelPacking.h"

namespace qageocvt {

void setLambertParallelsAsWritten(CQaGeoCvt* cvt, double p1Deg, double p2Deg) {
  int ellipsoid = 0, projection = 0, elevationId = 0;
  double a = 0, f = 0, lat0 = 0, lon0 = 0, fe = 0, fn = 0, packed = 0;
  cvt->Get_Cvt_Par(&ellipsoid, &projection, &a, &f, &lat0, &lon0, &fe, &fn, &packed, &elevationId,
                   nullptr);
  if (projection != kProjLambert) return;
  // The parallels travel in the argument that Get_Cvt_Par filled as packed; that old value is
  // dropped, and the others go back as read.
  cvt->Set_Cvt_Par(ellipsoid, projection, a, f, lat0, lon0, fe, fn,
                   packParallelsAsWritten(p1Deg, p2Deg), elevationId, nullptr);
}

}  // namespace qageocvt
