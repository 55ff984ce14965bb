/*
 * Writes a converter's system as a PROJ CRS and decides when two systems are the same.
 * describeInRegistry starts from the original definition if that still maps to the converter's
 * parameters, and otherwise builds a CRS from them through crsOf. It then looks for an EPSG entry,
 * which replaces the CRS before the text forms are exported. sameParameters is the common test
 * behind sameSystem, the check of the definition and the search for a registered entry, so a
 * change to its tolerances affects all three.
 */
#include "registry/SystemToProj.h"

#include <proj_experimental.h>

#include <cmath>

#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/EngineAccess.h"
#include "geocvt/GeoConstants.h"
#include "geocvt/ParallelPacking.h"
#include "registry/ProjContext.h"
#include "registry/SystemFromProj.h"

namespace qageocvt {
namespace {

// The geographic CRS of each ellipsoid code's datum (EPSG dataset).
constexpr const char* kDatumCrs[] = {"4326", "4214", "4610", "4490"};
// Tolerances of "the same parameter set".
constexpr double kSameAngle = 1e-11;  // rad, 0.06 mm on the ground
constexpr double kSameLength = 1e-6;  // m
constexpr double kSameScale = 1e-12;  // the scale factor
constexpr double kSameAxis = 1e-4;    // m
constexpr double kSamePacked = 1e-6;  // the Lambert parallels, packed

// Copies at once, because PROJ keeps ownership of the strings it returns and may reuse them; null
// becomes empty.
std::string text(const char* s) {
  return s != nullptr ? s : "";
}

// The axes are not compared here: the geodetic kind reads back its engine's
// default axes, not its ellipsoid's (compare geocentricAxes for those).
bool sameParameters(const CoordinateSystemParameters& p, const CoordinateSystemParameters& q) {
  // For the Lambert kind the scale field holds the packed parallels, hence its looser 1e-6, while
  // the semiMinorAxis field is held to 1e-12 instead of 0.1 mm. Meridians are compared modulo a
  // full turn, so 180° and -180° agree.
  const bool lambert = p.projection == kProjLambert;
  return p.ellipsoid == q.ellipsoid && p.projection == q.projection &&
         (p.projection == kProjGeodetic ||
          (std::fabs(p.semiMajorAxis - q.semiMajorAxis) <= kSameAxis &&
           std::fabs(p.semiMinorAxis - q.semiMinorAxis) <= (lambert ? kSameScale : kSameAxis))) &&
         std::fabs(p.originLatitude - q.originLatitude) <= kSameAngle &&
         std::fabs(std::remainder(p.centralMeridian - q.centralMeridian, kTwoPi)) <= kSameAngle &&
         std::fabs(p.falseEasting - q.falseEasting) <= kSameLength &&
         std::fabs(p.falseNorthing - q.falseNorthing) <= kSameLength &&
         std::fabs(p.scale - q.scale) <= (lambert ? kSamePacked : kSameScale);
}

// Any code other than kEllipsoidUserDefined indexes kDatumCrs, so it must lie in 0 to 3. The axes
// matter only for the user-defined case.
Pj geographicBase(ProjContext& ctx, int code, const EllipsoidAxes& axes) {
  if (code != kEllipsoidUserDefined)
    return Pj(
        proj_create_from_database(ctx.get(), "EPSG", kDatumCrs[code], PJ_CATEGORY_CRS, 0, nullptr));
  const Pj cs(proj_create_ellipsoidal_2D_cs(ctx.get(), PJ_ELLPS2D_LONGITUDE_LATITUDE, nullptr, 0));
  // PROJ takes 0 as the inverse flattening of a sphere, where the quotient would divide by zero.
  // With a = 6378137 and b = 6356752.314 it is about 298.257.
  const double inverseFlattening = axes.a == axes.b ? 0 : axes.a / (axes.a - axes.b);
  return Pj(proj_create_geographic_crs(
      ctx.get(), "Unknown (user-defined ellipsoid)", "Unknown based on a user-defined ellipsoid",
      "User-defined", axes.a, inverseFlattening, "Greenwich", 0, "degree", kDegToRad, cs.get()));
}

// The parallels the converter took (its packed read-back may cut the first by
// 0.001°).
StandardParallels lambertParallels(const CQaGeoCvt& cvt) {
  // The other values are read only because GetPrjPar returns them together; a converter without a
  // Lambert engine yields 0, 0.
  double a, f, lat0, lon0, p1 = 0, p2 = 0, fe, fn;
  if (const CLambert2SP* conic = EngineAccess::lambert(cvt))
    conic->GetPrjPar(&a, &f, &lat0, &lon0, &p1, &p2, &fe, &fn);
  return {p1, p2};
}

// The parameter set as the converter holds it, the Lambert parallels packed as
// taken.
CoordinateSystemParameters heldParameters(const CQaGeoCvt& cvt) {
  // Without the repacking, a parallel cut by 0.001° on read-back could make a system differ from
  // the definition it came from.
  CoordinateSystemParameters p = parametersOf(cvt);
  if (p.projection == kProjLambert) {
    const StandardParallels parallels = lambertParallels(cvt);
    p.scale = packParallelsAsWritten(parallels.first, parallels.second);
  }
  return p;
}

Pj projection(ProjContext& ctx, const CQaGeoCvt& cvt, const CoordinateSystemParameters& p) {
  // The parameter set holds radians, while the PROJ constructors below are told to expect degrees;
  // the Lambert parallels are in degrees already.
  const double lat0 = p.originLatitude * kRadToDeg, lon0 = p.centralMeridian * kRadToDeg;
  if (p.projection == kProjLambert) {
    const StandardParallels parallels = lambertParallels(cvt);
    return Pj(proj_create_conversion_lambert_conic_conformal_2sp(
        ctx.get(), lat0, lon0, parallels.first, parallels.second, p.falseEasting, p.falseNorthing,
        "degree", kDegToRad, "metre", 1.0));
  }
  // Kinds other than UTM pass scale 0, which matches no zone, and so go on to the plain transverse
  // Mercator. A UTM system on meridian 117° with false easting 500 km is zone 50 (6 × 50 - 183 =
  // 117), north when its false northing is 0 and south when it is 10 000 km.
  if (const int zone = utmZoneOf(p.projection == kProjUtm ? kUtmScale : 0, p.originLatitude,
                                 p.centralMeridian, p.falseEasting, p.falseNorthing))
    return Pj(proj_create_conversion_utm(ctx.get(), zone, p.falseNorthing == 0));
  // The Gauss-Kruger and UTM kinds imply their scale, so only the general kind uses the stored
  // one.
  const double k = p.projection == kProjGaussKruger ? 1.0
                   : p.projection == kProjUtm       ? kUtmScale
                                                    : p.scale;
  return Pj(proj_create_conversion_transverse_mercator(ctx.get(), lat0, lon0, k, p.falseEasting,
                                                       p.falseNorthing, "degree", kDegToRad,
                                                       "metre", 1.0));
}

Pj crsOf(ProjContext& ctx, const CQaGeoCvt& cvt, int code) {
  const CoordinateSystemParameters p = parametersOf(cvt);
  Pj base = geographicBase(ctx, code, geocentricAxes(cvt));
  // A null base is passed on for the caller to report; for the geodetic kind the base is the whole
  // answer.
  if (!base || p.projection == kProjGeodetic) return base;
  const std::string name = describeSystem(cvt);
  if (p.projection == kProjGeocentric) {
    // A CRS has either a single datum or a datum ensemble, as WGS 84 has in newer EPSG data, and
    // PROJ returns null for the one it lacks.
    Pj datum(proj_crs_get_datum(ctx.get(), base.get()));
    if (!datum) datum.reset(proj_crs_get_datum_ensemble(ctx.get(), base.get()));
    return Pj(
        proj_create_geocentric_crs_from_datum(ctx.get(), name.c_str(), datum.get(), "metre", 1.0));
  }
  const Pj conversion = projection(ctx, cvt, p);
  const Pj cs(proj_create_cartesian_2D_cs(ctx.get(), PJ_CART2D_EASTING_NORTHING, "metre", 1.0));
  return Pj(
      proj_create_projected_crs(ctx.get(), name.c_str(), base.get(), conversion.get(), cs.get()));
}

// The first registered CRS on the same datum that the library reads as the
// same parameter set.
Pj registered(ProjContext& ctx, const PJ* crs, const MappedSystem& own) {
  // PROJ's confidence values are not consulted: its candidates are only suggestions, tried in the
  // order given.
  int* confidence = nullptr;
  PJ_OBJ_LIST* candidates = proj_identify(ctx.get(), crs, "EPSG", nullptr, &confidence);
  Pj found;
  const int count = candidates ? proj_list_get_count(candidates) : 0;
  for (int i = 0; i < count && !found; ++i) {
    Pj candidate(proj_list_get(ctx.get(), candidates, i));
    std::string ignored;
    const auto theirs = systemFromCrs(ctx, candidate.get(), "", &ignored);
    // The datum names must agree as well, since different datums can share an ellipsoid and would
    // pass the parameter test. A candidate that systemFromCrs refuses is passed over.
    if (theirs && theirs->datum == own.datum && sameParameters(theirs->parameters, own.parameters))
      found = std::move(candidate);
  }
  // Each candidate taken from the list is an object of its own, so found outlives it.
  proj_list_destroy(candidates);
  proj_int_list_destroy(confidence);
  return found;
}

}  // namespace

bool sameSystem(const CQaGeoCvt& first, const CQaGeoCvt& second) {
  // sameEllipsoid covers what sameParameters leaves out, the axes of the geodetic kind.
  return sameEllipsoid(first, second) &&
         sameParameters(heldParameters(first), heldParameters(second));
}

std::optional<RegistryDescription> describeInRegistry(const CQaGeoCvt& cvt,
                                                      const std::string& definition,
                                                      std::string* error) {
  ProjContext ctx;
  const EllipsoidAxes axes = geocentricAxes(cvt);
  // Looked up from the axes rather than taken from the stored code, so a user-defined ellipsoid
  // with a table entry's axes gets that entry's datum.
  const int code = tableEllipsoid(axes.a, axes.b);
  std::string ignored;
  Pj crs;
  // The definition the system was read from, while the library reads it as this
  // very system: it keeps the datum that the ellipsoid code cannot.
  if (!definition.empty()) {
    crs.reset(proj_create(ctx.get(), definition.c_str()));
    // A definition that no longer parses, maps or matches is dropped without an error, and the CRS
    // is built from the parameters below.
    const auto given = crs ? systemFromCrs(ctx, crs.get(), "", &ignored) : std::nullopt;
    if (!given || !sameParameters(given->parameters, heldParameters(cvt))) crs.reset();
  }
  // Must be noted before crsOf fills crs, after which the two origins look alike.
  const bool fromDefinition = crs != nullptr;
  if (!crs) crs = crsOf(ctx, cvt, code);
  if (!crs) {
    *error = "PROJ cannot write " + describeSystem(cvt) + ": " + ctx.takeLastError();
    return std::nullopt;
  }
  RegistryDescription description;
  description.name = describeSystem(cvt);
  if (const std::string given = text(proj_get_name(crs.get()));
      fromDefinition && !given.empty() && given != "unknown")
    description.name = given;
  // A CRS built here on a user-defined ellipsoid skips the search, so it cannot be given a code.
  if (fromDefinition || code != kEllipsoidUserDefined) {
    Pj entry;
    // A CRS that carries an identifier is its own entry and needs no search; it is cloned because
    // entry is moved into crs below.
    if (proj_get_id_code(crs.get(), 0) != nullptr) {
      entry.reset(proj_clone(ctx.get(), crs.get()));
    } else if (const auto own = systemFromCrs(ctx, crs.get(), "", &ignored)) {
      entry = registered(ctx, crs.get(), *own);
    }
    if (entry) {
      description.code = text(proj_get_id_auth_name(entry.get(), 0)) + ":" +
                         text(proj_get_id_code(entry.get(), 0));
      description.name = text(proj_get_name(entry.get()));
      // From here on every exported form describes the registered entry, not the CRS it was found
      // from.
      crs = std::move(entry);
    }
  }
  description.wkt2 = text(proj_as_wkt(ctx.get(), crs.get(), PJ_WKT2_2019, nullptr));
  description.esriWkt = text(proj_as_wkt(ctx.get(), crs.get(), PJ_WKT1_ESRI, nullptr));
  ctx.takeLastError();  // PROJ's complaint of a CRS without ESRI form
  description.projString = text(proj_as_proj_string(ctx.get(), crs.get(), PJ_PROJ_5, nullptr));
  description.projJson = text(proj_as_projjson(ctx.get(), crs.get(), nullptr));
  // An empty ESRI form or PROJJSON is let through; only WKT2 and the PROJ string are required.
  if (description.wkt2.empty() || description.projString.empty()) {
    *error = "PROJ cannot write " + description.name + ": " + ctx.takeLastError();
    return std::nullopt;
  }
  return description;
}

}  // namespace qageocvt
