#include "datum/Par7InfoLines.h"

#include <array>

#include "geocvt/GeoConstants.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr std::array<const char*, 6> kEllipsoidNames = {"WGS84",     "Beijing54",  "Xi'an1980",
                                                        "China2000", "UserDefine", "NoDefine"};
constexpr std::array<const char*, 5> kProjectionNames = {"Geodetic(Lon/Lat)", "TransverseMercator",
                                                         "GaussKruger", "UTM", "NoDefine"};

constexpr const char* kParameterFormat =
    "Dx:%.6lf Dy:%.6lf Dz:%.6lf \nRx:%.9e Ry:%.9e Rz:%.9e Scale:%.9e";
constexpr const char* kSourceFormat = "Sys: %s  Prj: %s  Meridian: %lf EastF: %lf NorthF: %lf";
constexpr const char* kDestinationFormat = "Sys:%s  Prj:%s  Meridian:%lf EastF:%lf NorthF: %lf";

template <std::size_t N>
const char* nameAt(const std::array<const char*, N>& names, int code) {
  return code < 0 || code >= static_cast<int>(N) ? names[N - 1] : names[code];
}

std::string systemLine(const char* format, const CQaGeoCvt& system) {
  int ellipsoid = 0, projection = 0, elevationId = 0;
  double a = 0, b = 0, oriLat = 0, cenMeri = 0, falseEasting = 0, falseNorthing = 0, scale = 0;
  system.Get_Cvt_Par(&ellipsoid, &projection, &a, &b, &oriLat, &cenMeri, &falseEasting,
                     &falseNorthing, &scale, &elevationId, nullptr);
  return formatWin(format, par7EllipsoidName(ellipsoid), par7ProjectionName(projection),
                   cenMeri * kRadToDeg, falseEasting, falseNorthing);
}

}  // namespace

const char* par7EllipsoidName(int ellipsoid) { return nameAt(kEllipsoidNames, ellipsoid); }
const char* par7ProjectionName(int projection) { return nameAt(kProjectionNames, projection); }

std::string par7ParameterLine(const CQaPar7Cvt& parameters) {
  double v[7] = {};
  parameters.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  return formatWin(kParameterFormat, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

std::string par7SourceSystemLine(const CQaGeoCvt& system) {
  return systemLine(kSourceFormat, system);
}

std::string par7DestinationSystemLine(const CQaGeoCvt& system) {
  return systemLine(kDestinationFormat, system);
}

}  // namespace qageocvt
