// Central meridians of projection zones, in degrees.
//
// Gauss-Kruger zones are 6 degrees wide (zone N centred on 6N - 3) or 3 degrees
// wide (centred on 3N); UTM zones are 6 degrees wide and numbered from 180 degrees
// west (zone 1 centred on -177). Other projection kinds have no zones: 0.
//
// From a zone number every N is accepted; a result above 180 is brought back once
// by 360 (Gauss-Kruger 3-degree zone 60 stays 180).
// From a longitude (-180 to 180 degrees), the longitude's band is found among
// bands that share their edges; an edge belongs to the band west of it (0 gives -3
// in 6-degree bands, 1.5 gives 0 in 3-degree bands), and -180 gives -177 in
// 6-degree bands. The 3-degree band around the antimeridian (178.5 to 180 and -180
// to -178.5) gives 180, the meridian that zone 60 of the zone-number route gives.
#pragma once

#include <optional>

namespace qageocvt {

// The central meridian of 6-degree zone `zone` numbered eastward from Greenwich
// (zone 1 centred on 3 degrees), not brought back into -180 .. 180.
constexpr double sixDegreeZoneMeridian(double zone) { return 6 * zone - 3; }

enum class ZoneWidth { threeDegree, sixDegree };

enum class LongitudeUnit { degrees = 0, radians = 1, packedDms = 2 };

double zoneMeridianFromNumber(int projectionKind, ZoneWidth width, int zone);

// Longitude in degrees; nullopt when it lies outside -180 to 180.
std::optional<double> zoneMeridianFromLongitude(int projectionKind, ZoneWidth width,
                                                double longitudeDeg);

// The typed longitude in degrees: radians / 3.141592653589793 * 180, or the
// packed d.mmss read by DMSToDegree.
double longitudeInDegrees(double typed, LongitudeUnit unit);

}  // namespace qageocvt
