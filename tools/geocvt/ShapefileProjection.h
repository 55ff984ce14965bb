// The .prj text of a coordinate system, for the systems that have a standard
// description: WGS84 geodetic longitude/latitude (EPSG:4326) and the WGS84 UTM
// zones (EPSG:32601-32660 north, 32701-32760 south). Other systems (Gauss-Kruger
// on Beijing54 or Xi'an 1980, Lambert, user ellipsoids) have no datum that a .prj
// could name truthfully, so they get none.
#pragma once

#include <string>

#include <qageocvt/QaGeoCvt.h>

namespace geocvt {

// The ESRI WKT of the system (as GDAL writes .prj files), or empty.
std::string standardProjection(const CQaGeoCvt& system);

}  // namespace geocvt
