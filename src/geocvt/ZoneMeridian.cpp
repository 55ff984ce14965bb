/*
 * Finds a zone's central meridian by arithmetic from a zone number, or by scanning bands of
 * longitude for the one that contains a given value. Both routes work in degrees, so a longitude
 * typed in another unit goes through longitudeInDegrees first. No state is kept between calls.
 */
#include "geocvt/ZoneMeridian.h"

#include "geocvt/GeoConstants.h"
#include "geocvt/AngleConversions.h"

namespace qageocvt {
namespace {

constexpr double kHalfTurn = 180;
constexpr double kFullTurn = 360;
constexpr int kUtmZonesPerHemisphere = 30;
constexpr int kSixDegreeBands = 60;
constexpr int kThreeDegreeBands = 119;  // the antimeridian band is handled apart
constexpr double kAntimeridianBandHalfWidth = 1.5;

// Gauss-Kruger 6-degree zone 31 gives 183, which becomes -177; the strict comparison leaves
// exactly 180 alone.
double wrapOnce(double meridian) {
  return meridian > kHalfTurn ? meridian - kFullTurn : meridian;
}

}  // namespace

double zoneMeridianFromNumber(int projectionKind, ZoneWidth width, int zone) {
  const double n = zone;
  if (projectionKind == kProjUtm) {
    // UTM counts from 180 degrees west and sixDegreeZoneMeridian from Greenwich, 30 zones apart:
    // UTM zone 31 becomes band 1, meridian 3.
    const double band =
        zone > kUtmZonesPerHemisphere ? n - kUtmZonesPerHemisphere : n + kUtmZonesPerHemisphere;
    return wrapOnce(sixDegreeZoneMeridian(band));
  }
  if (projectionKind == kProjGaussKruger)
    return wrapOnce(width == ZoneWidth::sixDegree ? sixDegreeZoneMeridian(n) : 3 * n);
  return 0;
}

std::optional<double> zoneMeridianFromLongitude(int projectionKind, ZoneWidth width,
                                                double longitudeDeg) {
  if (longitudeDeg < -kHalfTurn || longitudeDeg > kHalfTurn) return std::nullopt;
  const bool sixDegree = projectionKind == kProjUtm ||
                         (projectionKind == kProjGaussKruger && width == ZoneWidth::sixDegree);
  if (sixDegree) {
    for (int i = 0; i < kSixDegreeBands; ++i) {
      // Both ends count and the scan runs eastward, so the first match gives a shared edge to the
      // western band.
      if (6.0 * i - 180 <= longitudeDeg && longitudeDeg <= 6.0 * i - 174) return 6.0 * i - 177;
    }
    return 0;  // unreachable for a longitude in range
  }
  if (projectionKind == kProjGaussKruger) {
    // Must precede the scan, where 178.5 would match the last band and give 177.
    if (longitudeDeg >= kHalfTurn - kAntimeridianBandHalfWidth ||
        longitudeDeg <= -kHalfTurn + kAntimeridianBandHalfWidth)
      return kHalfTurn;
    for (int i = 0; i < kThreeDegreeBands; ++i) {
      if (3.0 * i - 178.5 <= longitudeDeg && longitudeDeg <= 3.0 * i - 175.5) return 3.0 * i - 177;
    }
  }
  return 0;
}

double longitudeInDegrees(double typed, LongitudeUnit unit) {
  switch (unit) {
    case LongitudeUnit::radians:
      return typed / kPi * kHalfTurn;
    case LongitudeUnit::packedDms:
      return DMSToDegree(typed);
    case LongitudeUnit::degrees:
      break;
  }
  return typed;
}

}  // namespace qageocvt
