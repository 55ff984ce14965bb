#include "conversion/ProjPipeline.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "datum/Par7Centre.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/GeoConstants.h"
#include "geocvt/Lambert2SP.h"

namespace qageocvt {
namespace {

// PROJ's helmert takes rotations in arc-seconds and the scale in parts per million.
constexpr double kArcSecondsPerRadian = 180 * 3600 / kPi;
constexpr double kPartsPerMillion = 1e6;

// How far the pole of the ellipsoid that a converter's geocentric conversions
// use may lie from the semi-minor axis we name (rounding of a sqrt(1 - e^2)).
constexpr double kPoleTolerance = 1e-6;

// The shortest text without exponent that reads back as the same double
// (500000, not 5e+05).
std::string number(double value) {
  char text[512];  // room for the longest finite double written out
  const auto result =
      std::to_chars(text, text + sizeof text, value + 0.0, std::chars_format::fixed);  // no "-0"
  return std::string(text, result.ptr);
}

// An angle held in radians as the fewest decimals of degrees that the
// library's own conversion (degrees * kDegToRad) turns back into it, so that 117
// degrees is written "117" rather than "117.00000000000001".
std::string degrees(double radians) {
  const double value = radians * kRadToDeg + 0.0;
  for (int decimals = 0; decimals <= 20; ++decimals) {
    char text[512];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    const std::string written(text, result.ptr);
    if (std::strtod(written.c_str(), nullptr) * kDegToRad == radians) return written;
  }
  return number(value);
}

// A system as PROJ steps: from its own coordinates to geodetic radians, back,
// and its geocentric conversion. All empty for the geocentric kind.
struct SystemSteps {
  std::string toGeodetic;
  std::string fromGeodetic;
  std::string cart;
};

std::optional<SystemSteps> lambertSteps(const ConversionSystem& system,
                                        const CoordinateSystemParameters& p) {
  const auto [p1, p2] = system.lambertParallels;
  const std::string ellipsoid =
      "+a=" + number(p.semiMajorAxis) + " +rf=" + number(1 / p.semiMinorAxis);
  // A tangent cone has its origin on the one parallel; the origin latitude
  // then plays no part (CLambert2SP).
  const bool tangent = !(std::fabs(p1 * kPi / 180 - p2 * kPi / 180) > CLambert2SP::kEqualParallels);
  const std::string lcc = "+proj=lcc +lat_1=" + number(p1) + " +lat_2=" + number(p2) +
                          " +lat_0=" + (tangent ? number(p1) : degrees(p.originLatitude)) +
                          " +lon_0=" + degrees(p.centralMeridian) +
                          " +x_0=" + number(p.falseEasting) + " +y_0=" + number(p.falseNorthing) +
                          " " + ellipsoid;
  return SystemSteps{"+inv " + lcc, lcc, "+proj=cart " + ellipsoid};
}

std::optional<SystemSteps> transverseMercatorOrGeodeticSteps(const ConversionSystem& system,
                                                             CoordinateSystemParameters p,
                                                             std::string* error) {
  // The table axes replace the ones read back, as Set_Cvt_Par does; then the
  // axes must be those of the geocentric conversions (a transverse Mercator
  // block that Set_Cvt_Par rejected reads back as WGS84 whatever the axes).
  CQaGeoCvt::GetEplsDefPar(p.ellipsoid, &p.semiMajorAxis, &p.semiMinorAxis, nullptr);
  double equatorX = 0, equatorY = 0, equatorZ = 0, poleX = 0, poleY = 0, poleZ = 0;
  system.cvt.Cvt_LBH2CXYZ(0, 0, 0, &equatorX, &equatorY, &equatorZ);
  system.cvt.Cvt_LBH2CXYZ(0, kHalfPi, 0, &poleX, &poleY, &poleZ);
  if (!(equatorX == p.semiMajorAxis && std::fabs(poleZ - p.semiMinorAxis) <= kPoleTolerance)) {
    *error = system.name +
             ": the axes of its ellipsoid cannot be read back (its transverse Mercator values "
             "are rejected: give it a ProjectScale between 0.3 and 3), so PROJ cannot be given "
             "its ellipsoid";
    return std::nullopt;
  }
  const std::string ellipsoid = "+a=" + number(p.semiMajorAxis) + " +b=" + number(p.semiMinorAxis);
  const std::string cart = "+proj=cart " + ellipsoid;
  if (p.projection == kProjGeodetic)
    return SystemSteps{"+proj=unitconvert +xy_in=deg +xy_out=rad",
                       "+proj=unitconvert +xy_in=rad +xy_out=deg", cart};
  // Every other code is the transverse Mercator with the scale factor read
  // back (1 for Gauss-Kruger, 0.9996 for UTM).
  const std::string tmerc = "+proj=tmerc +lat_0=" + degrees(p.originLatitude) +
                            " +lon_0=" + degrees(p.centralMeridian) + " +k_0=" + number(p.scale) +
                            " +x_0=" + number(p.falseEasting) + " +y_0=" + number(p.falseNorthing) +
                            " " + ellipsoid;
  return SystemSteps{"+inv " + tmerc, tmerc, cart};
}

std::optional<SystemSteps> systemSteps(const ConversionSystem& system, std::string* error) {
  const CoordinateSystemParameters p = parametersOf(system.cvt);
  if (p.projection == kProjGeocentric) return SystemSteps{};
  if (p.projection == kProjLambert) return lambertSteps(system, p);
  return transverseMercatorOrGeodeticSteps(system, p, error);
}

// Our parameters in coordinate-frame form (EPSG 9607), which is the library's
// forward matrix: PROJ's helmert applies them as X = T + (1 + s) R x with the
// small-angle R, as Cvt_LCXYZ2WCXYZ does. sign -1 gives Cvt_WCXYZ2LCXYZ, the
// forward formula with all seven values negated.
std::string helmert(const CQaPar7Cvt& par7, double sign) {
  double dx, dy, dz, rx, ry, rz, scale;
  par7.Get_Cvt_Par(&dx, &dy, &dz, &rx, &ry, &rz, &scale);
  return "+proj=helmert +x=" + number(sign * dx) + " +y=" + number(sign * dy) +
         " +z=" + number(sign * dz) + " +rx=" + number(sign * rx * kArcSecondsPerRadian) +
         " +ry=" + number(sign * ry * kArcSecondsPerRadian) +
         " +rz=" + number(sign * rz * kArcSecondsPerRadian) +
         " +s=" + number(sign * scale * kPartsPerMillion) + " +convention=coordinate_frame";
}

// The forward transformation as PROJ's affine, X = D + (1 + Scale) M x with the
// library's small-angle matrix M written out. PROJ inverts an affine by the
// exact inverse of its matrix, which is what Cvt_WCXYZ2LCXYZExact computes;
// PROJ's helmert inverse instead applies the transpose of M, which differs from
// the exact inverse by (w w^T - |w|^2 I) / (1 + |w|^2) for rotation vector w:
// up to |w|^2 |X - D|, 0.9 mm at 1.2e-5 rad and 15 mm at 10 arc-seconds.
std::string affine(const CQaPar7Cvt& par7) {
  double dx, dy, dz, rx, ry, rz, scale;
  par7.Get_Cvt_Par(&dx, &dy, &dz, &rx, &ry, &rz, &scale);
  const double k = 1 + scale;
  const double m[3][3] = {{k, k * rz, -k * ry}, {-k * rz, k, k * rx}, {k * ry, -k * rx, k}};
  std::string text =
      "+proj=affine +xoff=" + number(dx) + " +yoff=" + number(dy) + " +zoff=" + number(dz);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      text += " +s" + std::to_string(row + 1) + std::to_string(column + 1) + "=" +
              number(m[row][column]);
  return text;
}

// Seven parameters about a centre (Par7Centre.h) as PROJ's molobadekas, which
// applies X = T + (1 + s) R (x - P) + P with the pivot P = (px, py, pz): the
// formula, or with sign -1 Cvt_WCXYZ2LCXYZ (the formula with all seven values
// negated) taken about the same centre.
std::string molodenskyBadekas(const CQaPar7Cvt& par7, const tagDPT3D& centre, double sign) {
  Par7Values v{};
  par7.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  for (double& value : v) value *= sign;
  const Par7Centre c = centreParameters(v, centre);
  return "+proj=molobadekas +x=" + number(c.shift.x) + " +y=" + number(c.shift.y) +
         " +z=" + number(c.shift.z) + " +rx=" + number(v[3] * kArcSecondsPerRadian) +
         " +ry=" + number(v[4] * kArcSecondsPerRadian) +
         " +rz=" + number(v[5] * kArcSecondsPerRadian) + " +s=" + number(v[6] * kPartsPerMillion) +
         " +px=" + number(centre.x) + " +py=" + number(centre.y) + " +pz=" + number(centre.z) +
         " +convention=coordinate_frame";
}

// The exact reverse stays the inverse affine also for parameters about a
// centre: PROJ inverts molobadekas, as helmert, by the transpose of R.
std::string datumStep(const ConversionDatumStep& datum) {
  const CQaPar7Cvt& par7 = datum.parameters.par7;
  const std::optional<Par7Centre>& centre = datum.parameters.centre;
  switch (datum.direction) {
    case DatumDirection::destinationToSource:
      return centre ? molodenskyBadekas(par7, centre->centre, 1) : helmert(par7, 1);
    case DatumDirection::sourceToDestinationFirstOrder:
      return centre ? molodenskyBadekas(par7, centre->centre, -1) : helmert(par7, -1);
    case DatumDirection::sourceToDestination:
      break;
  }
  return "+inv " + affine(par7);
}

// A file name PROJ's +grids takes as one name: no blank ends the value, no comma
// makes it a list, no leading '@' makes it optional.
bool nameableGrid(const std::string& path) {
  if (path.empty() || path.front() == '@') return false;
  for (const char c : path)
    if (c == ',' || c == '"' || std::isspace(static_cast<unsigned char>(c))) return false;
  return true;
}

// Four plane parameters as PROJ's two-dimensional helmert, which turns the
// other way (PlaneSimilarity.h): theta = -Rotation in arc-seconds, s = 1 + Scale
// as a factor. PROJ inverts it exactly, as PlaneSimilarity::reverse does.
std::string planeHelmert(const ConversionPlaneStep& plane) {
  const PlaneSimilarity& p = plane.parameters.similarity;
  return std::string(plane.reverse ? "+inv " : "") + "+proj=helmert +x=" + number(p.dx) +
         " +y=" + number(p.dy) + " +s=" + number(1 + p.scale) +
         " +theta=" + number(-p.rotation * kArcSecondsPerRadian);
}

}  // namespace

std::optional<std::string> projPipeline(const Conversion& conversion, const std::string& gtxPath,
                                        std::string* error) {
  if (conversion.heightFit) {
    *error = "PROJ has no operation for a height-anomaly surface (" +
             conversion.heightFit->parameters.name +
             "): geocvt grid export --height-fit SURFACE -i POINTS -o FILE.gtx samples it "
             "into a grid for vgridshift, or convert with geocvt";
    return std::nullopt;
  }
  if (conversion.plane) return "+proj=pipeline +step " + planeHelmert(*conversion.plane);
  const auto from = systemSteps(conversion.source, error);
  if (!from) return std::nullopt;
  const auto to = systemSteps(conversion.destination, error);
  if (!to) return std::nullopt;

  std::vector<std::string> steps = {from->toGeodetic, from->cart};
  if (conversion.datum) steps.push_back(datumStep(*conversion.datum));
  if (!to->cart.empty()) steps.push_back("+inv " + to->cart);
  if (conversion.height) {
    if (!nameableGrid(gtxPath)) {
      *error = "PROJ cannot name the grid file \"" + gtxPath +
               "\" (blanks, commas or quotes in it, or a leading '@')";
      return std::nullopt;
    }
    steps.push_back(
        "+proj=vgridshift +grids=" + gtxPath +
        (conversion.height->step == HeightStep::toLocal ? " +multiplier=-1" : " +multiplier=1"));
  }
  steps.push_back(to->fromGeodetic);

  std::string pipeline;
  for (const std::string& step : steps)
    if (!step.empty()) pipeline += " +step " + step;
  return pipeline.empty() ? "+proj=noop" : "+proj=pipeline" + pipeline;
}

}  // namespace qageocvt
