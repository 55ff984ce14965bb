#include "ShapefileProjection.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "geocvt/CoordinateSystemParameters.h"

namespace geocvt {
namespace {

constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84B = 6356752.314245179;
constexpr double kAngleTolerance = 1e-9;  // rad
constexpr const char* kWgs84Geographic =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,"
    "298.257223563]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

bool isWgs84Ellipsoid(int kind, double a, double b) {
  if (kind == 0) return true;
  return kind >= 4 && a == kWgs84A && std::fabs(b - kWgs84B) < 1e-5;
}

}  // namespace

std::string standardProjection(const CQaGeoCvt& system) {
  const auto [ellipsoid, projection, a, b, originLatitude, centralMeridian, falseEasting,
              falseNorthing, scale, elevationId, heightAdjustment] = qageocvt::parametersOf(system);
  if (!isWgs84Ellipsoid(ellipsoid, a, b)) return {};
  if (projection == 0) return kWgs84Geographic;
  const bool utmScale = projection == 3 || (projection == 1 && scale == 0.9996);
  const bool north = falseNorthing == 0.0;
  if (!utmScale || std::fabs(originLatitude) > kAngleTolerance || falseEasting != 500000.0 ||
      (!north && falseNorthing != 10000000.0))
    return {};
  // UTM zones are numbered eastward from 180 degrees west: meridian 6 * zone - 183.
  double meridian = std::remainder(centralMeridian, 2 * std::numbers::pi) * 180 / std::numbers::pi;
  const double zone = (meridian + 183) / 6;
  const double whole = std::round(zone);
  if (std::fabs(zone - whole) * 6 * std::numbers::pi / 180 > kAngleTolerance || whole < 1 ||
      whole > 60)
    return {};
  meridian = 6 * whole - 183;
  char text[512];
  std::snprintf(text, sizeof text,
                "PROJCS[\"WGS_1984_UTM_Zone_%d%c\",%s,PROJECTION[\"Transverse_Mercator\"],"
                "PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\",%s],"
                "PARAMETER[\"Central_Meridian\",%.1f],PARAMETER[\"Scale_Factor\",0.9996],"
                "PARAMETER[\"Latitude_Of_Origin\",0.0],UNIT[\"Meter\",1.0]]",
                static_cast<int>(whole), north ? 'N' : 'S', kWgs84Geographic,
                north ? "0.0" : "10000000.0", meridian);
  return text;
}

}  // namespace geocvt
