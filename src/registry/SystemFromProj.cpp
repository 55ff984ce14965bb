/*
 * Translates a PROJ coordinate system into this library's parameter set, or returns nothing and
 * leaves the label and a reason in *error. systemFromCrs unwraps an all-zero datum binding, picks
 * the projection from the type, settles the ellipsoid, and then checks axes and reads the map
 * projection. The ellipsoid has to come before the projection, because the Lambert branch turns
 * the semi-minor axis into the flattening. Angles are carried in radians and lengths in metres,
 * except the standard parallels, which are in degrees.
 */
#include "registry/SystemFromProj.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "geocvt/GeoConstants.h"
#include "geocvt/ParameterSetCheck.h"

namespace qageocvt {
namespace {

// EPSG method codes (EPSG dataset, "Coordinate Operation Method").
constexpr int kMethodLambert1Sp = 9801;
constexpr int kMethodLambert2Sp = 9802;
constexpr int kMethodTransverseMercator = 9807;

// EPSG parameter codes.
constexpr int kLatitudeOfNaturalOrigin = 8801;
constexpr int kLongitudeOfNaturalOrigin = 8802;
constexpr int kScaleAtNaturalOrigin = 8805;
constexpr int kFalseEasting = 8806;
constexpr int kFalseNorthing = 8807;
constexpr int kLatitudeOfFalseOrigin = 8821;
constexpr int kLongitudeOfFalseOrigin = 8822;
constexpr int kLatitudeOfFirstParallel = 8823;
constexpr int kLatitudeOfSecondParallel = 8824;
constexpr int kEastingAtFalseOrigin = 8826;
constexpr int kNorthingAtFalseOrigin = 8827;

// Axes within this of the table's are the table's ellipsoid (the table gives
// them to 1 µm).
constexpr double kAxisTolerance = 1e-4;      // m
constexpr double kUnitTolerance = 1e-12;     // relative, of a unit's factor
// Allowance for the rounding of a meridian converted from degrees to radians; about 6 micrometres
// on the ground.
constexpr double kExactAngle = 1e-12;        // rad
constexpr double kParallelTolerance = 1e-9;  // degrees, 0.1 mm on the ground
constexpr double kUtmFalseEasting = 500000.0;

using Parameters = std::map<int, double>;  // EPSG code -> value in radians, metres, unity

// PROJ may hand back a null name or authority, and a std::string must not be built from null.
std::string text(const char* s) {
  return s != nullptr ? s : "";
}

// Takes radians, for messages only; a caller that holds degrees converts them first.
std::string degrees(double radians) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10g\u00b0", radians * kRadToDeg);
  return buffer;
}

// The operation's parameters by EPSG code, in SI units; nothing (with *error)
// when one has no code or a unit without factor.
std::optional<Parameters> parametersOf(ProjContext& ctx, const PJ* operation, std::string* error) {
  Parameters values;
  const int count = proj_coordoperation_get_param_count(ctx.get(), operation);
  for (int i = 0; i < count; ++i) {
    const char *name = nullptr, *authority = nullptr, *code = nullptr;
    double value = 0, factor = 0;
    if (!proj_coordoperation_get_param(ctx.get(), operation, i, &name, &authority, &code, &value,
                                       nullptr, &factor, nullptr, nullptr, nullptr, nullptr) ||
        code == nullptr || text(authority) != "EPSG") {
      *error = "its parameter " + text(name) + " is not one this library knows";
      return std::nullopt;
    }
    // The map holds SI values whatever unit the definition uses: a central meridian of 9 degrees
    // is stored as about 0.15708 radians. The codes are the keys, so the order of the parameters
    // does not matter.
    values[std::atoi(code)] = value * (factor > 0 ? factor : 1.0);
  }
  return values;
}

// Lets a definition leave out a parameter: the caller names the neutral value, 1 for a scale and 0
// for an angle or offset.
double valueOr(const Parameters& values, int code, double fallback) {
  const auto it = values.find(code);
  return it == values.end() ? fallback : it->second;
}

// Writes the label and reason and yields nullopt, so that a check can refuse in one return
// statement. It refers to the caller's label and error text and must not outlive them.
struct Refusal {
  std::string* error;
  const std::string& label;
  std::nullopt_t operator()(const std::string& reason) const {
    *error = label + " " + reason;
    return std::nullopt;
  }
};

// Axis checks: every axis in the unit of factor `unit` (a height axis in
// metres), the horizontal ones pointing east and north in either order.
std::optional<std::string> axisProblem(ProjContext& ctx, const PJ* crs, double unit,
                                       const char* unitKind) {
  // Returns the problem as the rest of a sentence that Refusal starts with the label; nullopt
  // means the axes fit.
  const Pj cs(proj_crs_get_coordinate_system(ctx.get(), crs));
  if (!cs) return "has no coordinate system PROJ can read";
  const int count = proj_cs_get_axis_count(ctx.get(), cs.get());
  bool east = false, north = false;
  for (int i = 0; i < count; ++i) {
    const char *name = nullptr, *direction = nullptr, *unitName = nullptr;
    double factor = 0;
    proj_cs_get_axis_info(ctx.get(), cs.get(), i, &name, nullptr, &direction, &factor, &unitName,
                          nullptr, nullptr);
    const std::string d = text(direction);
    const bool height = d == "up";
    const double expected = height ? 1.0 : unit;
    // Written as a negated <= so that a NaN factor is refused too. A projected system in
    // international feet has factor 0.3048 where 1.0 is expected, and stops here.
    if (!(std::fabs(factor - expected) <= kUnitTolerance * expected))
      return "has its " + text(name) + " axis in " + text(unitName) + "; this library takes " +
             (height ? "heights in metres" : unitKind) + " only";
    // Gathered over all axes, so that north-east order passes as well as east-north. Axis order is
    // not recorded in the result.
    east |= d == "east";
    north |= d == "north";
    if (!height && d != "east" && d != "north" && d != "geocentricX" && d != "geocentricY" &&
        d != "geocentricZ")
      return "has an axis pointing " + d + "; this library takes east and north only";
  }
  // Geographic systems, whose unit is not 1, and two-axis projected ones must show both
  // directions. A geocentric system comes with unit 1.0 and three axes, none of them east or
  // north, and so passes by.
  if (unit != 1.0 || count == 2) {
    if (!east || !north) return "does not have an east and a north axis";
  }
  return std::nullopt;
}

// A bound CRS whose transformation to WGS 84 is all zeros (TOWGS84[0,0,0,0,0,0,0],
// as GDAL writes for datums that coincide with WGS 84) says nothing this
// library would apply: its source CRS is the system.
Pj sourceOfNullBinding(ProjContext& ctx, const PJ* crs) {
  // A null result means "carry on with the system as given", not a failure.
  if (proj_get_type(crs) != PJ_TYPE_BOUND_CRS) return nullptr;
  const Pj transformation(proj_crs_get_coordoperation(ctx.get(), crs));
  // Starts at ones, so that a value PROJ did not fill in cannot be taken for a zero shift.
  double values[7] = {1, 1, 1, 1, 1, 1, 1};
  if (!transformation ||
      !proj_coordoperation_get_towgs84_values(ctx.get(), transformation.get(), values, 7, 0))
    return nullptr;
  for (const double v : values)
    if (v != 0) return nullptr;
  return Pj(proj_get_source_crs(ctx.get(), crs));
}

}  // namespace

// The first table entry that matches both axes wins; without one the ellipsoid is user-defined.
// The tolerance has little room to grow: the semi-minor axes of GRS 80 and WGS 84 differ by only
// about 0.000105 m, and a wider one could no longer tell them apart.
int tableEllipsoid(double a, double b) {
  for (int code = 0; code < kEllipsoidUserDefined; ++code) {
    double ta = 0, tb = 0;
    CQaGeoCvt::GetEplsDefPar(code, &ta, &tb, nullptr);
    if (std::fabs(a - ta) <= kAxisTolerance && std::fabs(b - tb) <= kAxisTolerance) return code;
  }
  return kEllipsoidUserDefined;
}

// Gives the zone from 1 to 60, or 0 when the values are not exactly those of a UTM zone. Both
// hemispheres give the same number, so a caller that needs the hemisphere must look at the false
// northing.
int utmZoneOf(double scale, double originLatitude, double centralMeridian, double falseEasting,
              double falseNorthing) {
  // Nearest zone, then checked against its own meridian: 9 degrees gives (9 + 183) / 6 = 32, whose
  // meridian is 6 * 32 - 183 = 9. A meridian of 10 degrees also rounds to 32 but lies one degree
  // off and gives 0.
  const double zone = std::round((centralMeridian * kRadToDeg + 183) / 6);
  const bool fits = scale == kUtmScale && originLatitude == 0 && falseEasting == kUtmFalseEasting &&
                    (falseNorthing == 0 || falseNorthing == kSouthFalseNorthing) &&
                    std::fabs(std::remainder(centralMeridian - (6 * zone - 183) * kDegToRad,
                                             kTwoPi)) < kExactAngle &&
                    zone >= 1 && zone <= 60;
  return fits ? static_cast<int>(zone) : 0;
}

std::optional<MappedSystem> systemFromCrs(ProjContext& ctx, const PJ* crs, const std::string& label,
                                          std::string* error) {
  // The source goes through the whole mapping again under the same label, so its name and datum
  // are the ones reported.
  if (const Pj source = sourceOfNullBinding(ctx, crs))
    return systemFromCrs(ctx, source.get(), label, error);
  const Refusal refuse{error, label};
  MappedSystem system;
  system.name = text(proj_get_name(crs));
  CoordinateSystemParameters& p = system.parameters;

  // Only the broad kind is settled here. Compound, vertical and bound systems are refused by name,
  // so that the message can say what to give instead.
  const PJ_TYPE type = proj_get_type(crs);
  switch (type) {
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
      p.projection = kProjGeodetic;
      break;
    case PJ_TYPE_GEOCENTRIC_CRS:
      p.projection = kProjGeocentric;
      break;
    case PJ_TYPE_PROJECTED_CRS:
      p.projection = kProjTransverseMercator;  // decided below
      break;
    case PJ_TYPE_COMPOUND_CRS:
      return refuse(
          "is a compound system (horizontal and vertical), which this library has no "
          "height step for; give its horizontal part");
    case PJ_TYPE_VERTICAL_CRS:
      return refuse("is a vertical system, which this library has no height step for");
    case PJ_TYPE_BOUND_CRS:
      return refuse(
          "carries a transformation to another datum (+towgs84 or TOWGS84 other than zeros), which "
          "this library does not apply from a system; give the system without it and "
          "the seven parameters with --par7");
    default:
      return refuse("is not a geographic, geocentric or projected coordinate system");
  }

  // Ellipsoid and prime meridian of the underlying geodetic system.
  const Pj ellipsoid(proj_get_ellipsoid(ctx.get(), crs));
  // Both are asked of the system itself; PROJ finds them in the underlying geodetic system, also
  // for a projected one.
  const Pj meridian(proj_get_prime_meridian(ctx.get(), crs));
  if (!ellipsoid || !meridian) return refuse("has no ellipsoid PROJ can read");
  double a = 0, b = 0, inverseFlattening = 0, pmLongitude = 0, pmFactor = 0;
  int computed = 0;
  const char* pmUnit = nullptr;
  proj_ellipsoid_get_parameters(ctx.get(), ellipsoid.get(), &a, &b, &computed, &inverseFlattening);
  proj_prime_meridian_get_parameters(ctx.get(), meridian.get(), &pmLongitude, &pmFactor, &pmUnit);
  // The longitude is in the meridian's own unit, which does not matter for a test against zero.
  // The message needs the factor: Paris, at 2.5969213 grads, reads as about 2.3372 degrees.
  if (pmLongitude != 0)
    return refuse("counts longitudes from the " + text(proj_get_name(meridian.get())) +
                  " meridian (" + degrees(pmLongitude * pmFactor) +
                  " from Greenwich); this library counts them from Greenwich only");
  // A PROJ string's +ellps makes a datum PROJ calls "Unknown based on ... ellipsoid":
  // no datum is named.
  if (const Pj datum{proj_crs_get_datum_forced(ctx.get(), crs)})
    if (const std::string name = text(proj_get_name(datum.get())); name.rfind("Unknown", 0) != 0)
      system.datum = name;

  // On a match the table's axes replace PROJ's, which may differ from them by up to the tolerance,
  // so that equal ellipsoids carry identical numbers.
  p.ellipsoid = tableEllipsoid(a, b);
  if (p.ellipsoid == kEllipsoidUserDefined) {
    p.semiMajorAxis = a;
    p.semiMinorAxis = b;
  } else {
    CQaGeoCvt::GetEplsDefPar(p.ellipsoid, &p.semiMajorAxis, &p.semiMinorAxis, nullptr);
  }

  // The axes come first in each branch: parameters converted to metres would be of no use with
  // coordinates counted in another unit.
  if (p.projection == kProjGeodetic) {
    if (auto problem = axisProblem(ctx, crs, kDegToRad, "angles in degrees"))
      return refuse(*problem);
  } else if (p.projection == kProjGeocentric) {
    if (auto problem = axisProblem(ctx, crs, 1.0, "lengths in metres")) return refuse(*problem);
  } else {
    if (auto problem = axisProblem(ctx, crs, 1.0, "lengths in metres")) return refuse(*problem);
    const Pj conversion(proj_crs_get_coordoperation(ctx.get(), crs));
    if (!conversion) return refuse("has no map projection PROJ can read");
    const char *method = nullptr, *authority = nullptr, *code = nullptr;
    proj_coordoperation_get_method_info(ctx.get(), conversion.get(), &method, &authority, &code);
    const std::string methodName = text(method);
    const int methodCode = text(authority) == "EPSG" && code ? std::atoi(code) : 0;
    // On failure *error holds only the reason for the parameter. The next line reads it while
    // building the longer text, before Refusal overwrites it.
    const auto values = parametersOf(ctx, conversion.get(), error);
    if (!values) return refuse("uses a " + methodName + " projection: " + *error);

    if (methodCode == kMethodTransverseMercator) {
      const double k = valueOr(*values, kScaleAtNaturalOrigin, 1.0);
      p.originLatitude = valueOr(*values, kLatitudeOfNaturalOrigin, 0);
      p.centralMeridian = valueOr(*values, kLongitudeOfNaturalOrigin, 0);
      p.falseEasting = valueOr(*values, kFalseEasting, 0);
      p.falseNorthing = valueOr(*values, kFalseNorthing, 0);
      p.scale = k;
      // UTM is tested first, as the narrowest case. Otherwise scale 1 with origin latitude 0 makes
      // it Gauss-Kruger, whatever the offsets, and anything else stays the general Transverse
      // Mercator set above.
      if (utmZoneOf(k, p.originLatitude, p.centralMeridian, p.falseEasting, p.falseNorthing) != 0)
        p.projection = kProjUtm;
      else if (k == 1 && p.originLatitude == 0)
        p.projection = kProjGaussKruger;
    } else if (methodCode == kMethodLambert2Sp || methodCode == kMethodLambert1Sp) {
      // In degrees, unlike the other angles here, because the packing below takes degrees.
      double p1 = 0, p2 = 0;
      if (methodCode == kMethodLambert2Sp) {
        p.originLatitude = valueOr(*values, kLatitudeOfFalseOrigin, 0);
        p.centralMeridian = valueOr(*values, kLongitudeOfFalseOrigin, 0);
        p.falseEasting = valueOr(*values, kEastingAtFalseOrigin, 0);
        p.falseNorthing = valueOr(*values, kNorthingAtFalseOrigin, 0);
        p1 = valueOr(*values, kLatitudeOfFirstParallel, 0) * kRadToDeg;
        p2 = valueOr(*values, kLatitudeOfSecondParallel, 0) * kRadToDeg;
      } else {
        // With scale 1 the cone touches the ellipsoid along the origin latitude, which is the
        // two-parallel form with both parallels there: an origin at 46.5 degrees gives 46.5 and
        // 46.5. Another scale has no such direct form.
        if (valueOr(*values, kScaleAtNaturalOrigin, 1.0) != 1.0)
          return refuse(
              "is a Lambert conic conformal (1SP) projection with a scale factor other "
              "than 1, which this library's two-parallel Lambert cannot express");
        p.originLatitude = valueOr(*values, kLatitudeOfNaturalOrigin, 0);
        p.centralMeridian = valueOr(*values, kLongitudeOfNaturalOrigin, 0);
        p.falseEasting = valueOr(*values, kFalseEasting, 0);
        p.falseNorthing = valueOr(*values, kFalseNorthing, 0);
        p1 = p2 = p.originLatitude * kRadToDeg;
      }
      // The library keeps the first parallel to 0.001° (the cone is the same
      // with the two swapped).
      auto carried = [](double first, double second) {
        // Packs and unpacks the pair to see whether it survives, rather than repeating the
        // packing's limits here.
        const StandardParallels kept = unpackParallels(packParallelsAsWritten(first, second));
        return std::fabs(kept.first - first) <= kParallelTolerance &&
               std::fabs(kept.second - second) <= kParallelTolerance;
      };
      // Swapped only if that helps: 48.12345 and 49 lose digits in the first place, but 49 and
      // 48.12345 fit. Equal parallels gain nothing from it, so a one-parallel origin must fit the
      // first place itself.
      if (!carried(p1, p2) && carried(p2, p1)) std::swap(p1, p2);
      if (!carried(p1, p2))
        return refuse("has standard parallels " + degrees(p1 * kDegToRad) + " and " +
                      degrees(p2 * kDegToRad) +
                      ", which this library cannot hold (one of them to 0.001°, both from 0 to "
                      "90° north)");
      p.projection = kProjLambert;
      // For Lambert this field carries the flattening, not a length: with the GRS 80 axes,
      // 21384.686 / 6378137 is about 0.0033528. Code that reads semiMinorAxis must look at the
      // projection first.
      p.semiMinorAxis = (p.semiMajorAxis - p.semiMinorAxis) / p.semiMajorAxis;  // the flattening
      if (p.ellipsoid != kEllipsoidUserDefined) {
        // For a table ellipsoid the table's own value replaces the computed one; the semi-minor
        // axis that comes with it is not needed.
        double b = 0;
        CQaGeoCvt::GetEplsDefPar(p.ellipsoid, &p.semiMajorAxis, &b, &p.semiMinorAxis);
      }
      // For Lambert the scale field holds both parallels packed into one number. lambertParallels
      // keeps them as plain degrees, in the order they were packed.
      p.scale = packParallelsAsWritten(p1, p2);
      system.lambertParallels = {p1, p2};
    } else if (methodName.find("Mercator") != std::string::npos &&
               methodName.find("Transverse") == std::string::npos &&
               methodName.find("Oblique") == std::string::npos) {
      return refuse("is a Mercator projection, which this library does not convert");
    } else {
      return refuse("is a " + methodName + " projection, which this library does not convert");
    }
  }
  (void)inverseFlattening;
  (void)computed;

  // Comes last because it judges the finished set, with the Lambert fields already in their
  // changed meaning. The reason names the field at fault.
  if (const auto problem = parameterSetProblem(p.ellipsoid, p.projection, p.semiMajorAxis,
                                               p.semiMinorAxis, p.originLatitude, p.centralMeridian,
                                               p.falseEasting, p.falseNorthing, p.scale))
    return refuse("cannot be taken by this library: " + problem->key + ": " + problem->reason);
  return system;
}

}  // namespace qageocvt
