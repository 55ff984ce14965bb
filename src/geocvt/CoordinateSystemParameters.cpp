/*
 * Moves a converter's parameter set between the eleven-argument calls and one struct, and builds
 * the ellipsoid comparison and the message text on it. The declared values come from the parameter
 * set, while axes come from the engine, because the two can differ in meaning.
 */
#include "geocvt/CoordinateSystemParameters.h"

#include <cmath>
#include <cstdio>

#include "geocvt/EngineAccess.h"
#include "geocvt/GeoConstants.h"

namespace qageocvt {
namespace {

// Axes that part by less than this are one ellipsoid: the table's axes are
// given to 1 µm, and a user ellipsoid typed from them agrees to that.
constexpr double kSameAxisTolerance = 1e-4;

// Null for a code outside 0 to 3, such as 4 for user axes; describeSystem then prints the axes
// instead. The order of the names must follow the codes.
const char* ellipsoidName(int code) {
  static constexpr const char* kNames[] = {"WGS84", "Beijing54", "Xi'an1980", "China2000"};
  return code >= 0 && code < 4 ? kNames[code] : nullptr;
}

// Never null, since the result is appended to a std::string: kind 1 and unknown codes both fall to
// the default.
const char* projectionName(int code) {
  switch (code) {
    case kProjGeodetic:
      return "longitude/latitude";
    case kProjGaussKruger:
      return "Gauss-Kruger";
    case kProjUtm:
      return "UTM";
    case kProjLambert:
      return "Lambert conformal conic";
    case kProjGeocentric:
      return "geocentric X, Y, Z";
    default:
      return "transverse Mercator";
  }
}

}  // namespace

CoordinateSystemParameters parametersOf(const CQaGeoCvt& cvt) {
  CoordinateSystemParameters p;
  // Get_Cvt_Par writes text into a plain array, so it lands here first and is then copied into the
  // string member.
  char heightAdjustment[CQaGeoCvt::kTextCapacity] = {};
  cvt.Get_Cvt_Par(&p.ellipsoid, &p.projection, &p.semiMajorAxis, &p.semiMinorAxis,
                  &p.originLatitude, &p.centralMeridian, &p.falseEasting, &p.falseNorthing,
                  &p.scale, &p.elevationId, heightAdjustment);
  p.heightAdjustment = heightAdjustment;
  return p;
}

void setParameters(CQaGeoCvt* cvt, const CoordinateSystemParameters& p) {
  cvt->Set_Cvt_Par(p.ellipsoid, p.projection, p.semiMajorAxis, p.semiMinorAxis, p.originLatitude,
                   p.centralMeridian, p.falseEasting, p.falseNorthing, p.scale, p.elevationId,
                   p.heightAdjustment.c_str());
}

// Asks the engine, not the parameter set, whose second ellipsoid value is a flattening for the
// Lambert kind.
EllipsoidAxes geocentricAxes(const CQaGeoCvt& cvt) {
  const GeocentricEllipsoid& e = EngineAccess::ellipsoid(cvt);
  return {e.a(), e.b()};
}

bool sameEllipsoid(const CQaGeoCvt& first, const CQaGeoCvt& second) {
  const EllipsoidAxes p = geocentricAxes(first), q = geocentricAxes(second);
  // Both axes must agree: a difference of 0.00005 m in each passes, 0.001 m in either fails. A
  // non-number also gives false.
  return std::fabs(p.a - q.a) <= kSameAxisTolerance && std::fabs(p.b - q.b) <= kSameAxisTolerance;
}

std::string describeSystem(const CQaGeoCvt& cvt) {
  const CoordinateSystemParameters p = parametersOf(cvt);
  char text[256];
  std::string description;
  if (const char* name = ellipsoidName(p.ellipsoid)) {
    description = name;
  } else {
    const EllipsoidAxes axes = geocentricAxes(cvt);
    std::snprintf(text, sizeof text, "ellipsoid a = %.3f m, b = %.4f m", axes.a, axes.b);
    description = text;
  }
  description += std::string(" ") + projectionName(p.projection);
  // These two kinds have no central meridian to report.
  if (p.projection != kProjGeodetic && p.projection != kProjGeocentric) {
    // Ten significant digits hide the rounding of the radian conversion, so 2.042035224833366 rad
    // reads as 117.
    std::snprintf(text, sizeof text, ", central meridian %.10g\u00b0",
                  p.centralMeridian * kRadToDeg);
    description += text;
  }
  return description;
}

}  // namespace qageocvt
