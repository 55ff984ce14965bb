/*
 * Builds display text for a seven-parameter set and for coordinate systems. Each line builder
 * first copies the numbers out of the converter through Get_Cvt_Par, then joins labels and
 * formatted values into one string. The source and destination lines share one builder and differ
 * only in the gap string handed to it, so a change of layout there reaches both.
 */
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

constexpr int kShiftDecimals = 6;
constexpr int kRotationDecimals = 9;  // rotations and scale, in exponent form
constexpr int kSystemDecimals = 6;
// The source line has a blank after its first four colons, the destination line none.
constexpr const char* kSourceGap = " ";
constexpr const char* kDestinationGap = "";

// The last entry doubles as the fallback, so NoDefine must stay last in both tables. Code 4 gives
// UserDefine among the ellipsoids but NoDefine among the projections; -1 gives NoDefine in both.
template <std::size_t N>
const char* nameAt(const std::array<const char*, N>& names, int code) {
  return code < 0 || code >= static_cast<int>(N) ? names[N - 1] : names[code];
}

std::string systemLine(const std::string& gap, const CQaGeoCvt& system) {
  int ellipsoid = 0, projection = 0, elevationId = 0;
  double a = 0, b = 0, oriLat = 0, cenMeri = 0, falseEasting = 0, falseNorthing = 0, scale = 0;
  system.Get_Cvt_Par(&ellipsoid, &projection, &a, &b, &oriLat, &cenMeri, &falseEasting,
                     &falseNorthing, &scale, &elevationId, nullptr);
  // gap is a std::string, so the first + already yields a string to which the name pointers can be
  // appended. The meridian is converted from radians to degrees. NorthF does not use gap and keeps
  // its blank in both kinds of line.
  return "Sys:" + gap + par7EllipsoidName(ellipsoid) + "  Prj:" + gap +
         par7ProjectionName(projection) + "  Meridian:" + gap +
         formatFixed(cenMeri * kRadToDeg, kSystemDecimals) + " EastF:" + gap +
         formatFixed(falseEasting, kSystemDecimals) +
         " NorthF: " + formatFixed(falseNorthing, kSystemDecimals);
}

}  // namespace

const char* par7EllipsoidName(int ellipsoid) { return nameAt(kEllipsoidNames, ellipsoid); }
const char* par7ProjectionName(int projection) { return nameAt(kProjectionNames, projection); }

std::string par7ParameterLine(const CQaPar7Cvt& parameters) {
  // Filled in the order Dx, Dy, Dz, Rx, Ry, Rz, Scale, which the indices below rely on.
  double v[7] = {};
  parameters.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  return "Dx:" + formatFixed(v[0], kShiftDecimals) + " Dy:" + formatFixed(v[1], kShiftDecimals) +
         " Dz:" + formatFixed(v[2], kShiftDecimals) +
         " \nRx:" + formatExponent(v[3], kRotationDecimals) +
         " Ry:" + formatExponent(v[4], kRotationDecimals) +
         " Rz:" + formatExponent(v[5], kRotationDecimals) +
         " Scale:" + formatExponent(v[6], kRotationDecimals);
}

std::string par7SourceSystemLine(const CQaGeoCvt& system) {
  return systemLine(kSourceGap, system);
}

std::string par7DestinationSystemLine(const CQaGeoCvt& system) {
  return systemLine(kDestinationGap, system);
}

}  // namespace qageocvt
