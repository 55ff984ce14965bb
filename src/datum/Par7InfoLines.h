// The information lines of the seven-parameter calculator: the seven parameters
// in two lines, and one line per coordinate system. Exponents have three digits.
#pragma once

#include <string>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

namespace qageocvt {

// "WGS84", "Beijing54", "Xi'an1980", "China2000", "UserDefine"; "NoDefine" for
// any other code.
const char* par7EllipsoidName(int ellipsoid);
// "Geodetic(Lon/Lat)", "TransverseMercator", "GaussKruger", "UTM"; "NoDefine" for
// any other code (Lambert and geocentric included).
const char* par7ProjectionName(int projection);

// "Dx:%.6lf Dy:%.6lf Dz:%.6lf \nRx:%.9e Ry:%.9e Rz:%.9e Scale:%.9e"
std::string par7ParameterLine(const CQaPar7Cvt& parameters);
// "Sys: WGS84  Prj: UTM  Meridian: 117.000000 EastF: 500000.000000 NorthF: 0.000000"
std::string par7SourceSystemLine(const CQaGeoCvt& system);
// As the source line without the blank after the first four colons.
std::string par7DestinationSystemLine(const CQaGeoCvt& system);

}  // namespace qageocvt
