// The values of a coordinate-system file's "GeoCvtInf" section as they are
// written, angles in degrees, before the ellipsoid and projection tables or the
// Lambert packing are applied; missing keys give their documented defaults.
#pragma once

#include <string>

#include "platform/IniDocument.h"

namespace qageocvt {

inline constexpr const char* kGeoCvtSection = "GeoCvtInf";

struct Key {
  const char* name;
  const char* defaultValue;
};

inline constexpr Key kEllipsoid{"Ellipsoid", "0"};
inline constexpr Key kProjectid{"Projectid", "3"};
inline constexpr Key kEllipsoA{"EllipsoA", "0"};
inline constexpr Key kEllipsoB{"EllipsoB", "0"};
inline constexpr Key kProjectScale{"ProjectScale", "0"};
inline constexpr Key kProjectHemi{"ProjectHemi", "1"};
inline constexpr Key kProjectOriLat{"ProjectOriLat", "0"};
inline constexpr Key kProjectCenMeri{"ProjectCenMeri", "0"};
inline constexpr Key kProjectFalseNor{"ProjectFalseNor", "0"};
inline constexpr Key kProjectFalseEas{"ProjectFalseEas", "0"};
inline constexpr Key kProjectZoneNo{"ProjectZoneNo", "0"};
inline constexpr Key kElevationid{"Elevationid", "0"};
inline constexpr Key kElevationHeiAdj{"ElevationHeiAdj", ""};
inline constexpr Key kLambertFInvs{"LambertFInvs", "0.00335281066474748"};
inline constexpr Key kLambertStdPar1{"LambertStdPar1", "40"};
inline constexpr Key kLambertStdPar2{"LambertStdPar2", "50"};

struct GeoCvtSection {
  int ellipsoid = 0;
  int projection = 0;
  double a = 0;
  double b = 0;
  double scale = 0;
  double oriLatDeg = 0;
  double cenMeriDeg = 0;
  double falseNorthing = 0;
  double falseEasting = 0;
  int elevationId = 0;
  std::string heightFile;
  double lambertF = 0;
  double stdPar1Deg = 0;
  double stdPar2Deg = 0;
};

GeoCvtSection readGeoCvtSection(const IniDocument& doc);

}  // namespace qageocvt
