// The parameter set of a CQaGeoCvt as one value with named fields: the eleven
// values that Set_Cvt_Par takes and Get_Cvt_Par gives back, in the same units
// (angles in radians, lengths in metres). Set_Cvt_Par and Get_Cvt_Par remain the
// classes' interface; this value is how the library's own front ends read and
// write a parameter set.
#pragma once

#include <string>

#include <qageocvt/QaGeoCvt.h>

namespace qageocvt {

struct CoordinateSystemParameters {
  int ellipsoid = 0;           // 0 WGS84, 1 Beijing54, 2 Xi'an1980, 3 China2000, 4 user axes
  int projection = 0;          // 0 geodetic, 1 TM, 2 Gauss-Kruger, 3 UTM, 4 Lambert, 5 geocentric
  double semiMajorAxis = 0;    // EllipsoA, m
  double semiMinorAxis = 0;    // EllipsoB, m; the flattening for the Lambert kind
  double originLatitude = 0;   // ProjectOriLat, rad
  double centralMeridian = 0;  // ProjectCenMeri, rad
  double falseEasting = 0;     // ProjectFalseEas, m
  double falseNorthing = 0;    // ProjectFalseNor, m
  double scale = 0;  // ProjectScale: the scale factor; the packed parallels for the Lambert kind
  int elevationId = 0;
  std::string heightAdjustment;  // ElevationHeiAdj

  bool operator==(const CoordinateSystemParameters&) const = default;
};

// What Get_Cvt_Par gives back.
CoordinateSystemParameters parametersOf(const CQaGeoCvt& cvt);

// Set_Cvt_Par with these values.
void setParameters(CQaGeoCvt* cvt, const CoordinateSystemParameters& parameters);

// The axes (m) of the ellipsoid that a converter's geocentric conversions use:
// the table's for the ellipsoid codes 0 to 3, else the ones the engine took.
struct EllipsoidAxes {
  double a = 0;
  double b = 0;
};
EllipsoidAxes geocentricAxes(const CQaGeoCvt& cvt);

// True when the two converters' geocentric conversions use the same ellipsoid
// (axes within 0.1 mm): the condition under which seven parameters solved
// between systems on these ellipsoids can be applied between them.
bool sameEllipsoid(const CQaGeoCvt& first, const CQaGeoCvt& second);

// A short description for messages: "Beijing54 Gauss-Kruger, central meridian 117°".
std::string describeSystem(const CQaGeoCvt& cvt);

}  // namespace qageocvt
