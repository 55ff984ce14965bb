/*
 * Carries one point at a time from the source system through geocentric X, Y, Z to the destination
 * system, with a datum step between the two and a height step after them when these are set. The
 * constructors, useFirstOrderReverse and setHeightStep fix the route; convert only reads that
 * state and leaves at the first stage that fails, with a constant text as the reason. A setting
 * therefore affects only the points converted after it.
 */
#include "ConversionChain.h"

#include <cmath>

#include "geocvt/GeoConstants.h"
#include "geocvt/SystemGeocentric.h"

namespace geocvt {
namespace {

constexpr double kMaxLatitudeDegrees = 90;
constexpr const char* kNotFinite =
    "a value on the way is not finite (the point lies far beyond the range of the conversions)";

bool allFinite(double x, double y, double z) {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

int projectionKind(const CQaGeoCvt& cvt) {
  int ellipsoid = 0, projection = 0, elevationId = 0;
  double v[7];
  cvt.Get_Cvt_Par(&ellipsoid, &projection, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                  &elevationId, nullptr);
  return projection;
}

}  // namespace

ConversionChain::ConversionChain(const CQaGeoCvt& source, const CQaGeoCvt& destination)
    : m_source(source),
      m_destination(destination),
      m_sourceInDegrees(projectionKind(source) == qageocvt::kProjGeodetic),
      m_destinationInDegrees(projectionKind(destination) == qageocvt::kProjGeodetic),
      m_destinationGeocentric(qageocvt::isGeocentricSystem(destination)) {}

bool ConversionChain::setHeightStep(const CQaAltCvt& grid, HeightStep step) {
  if (m_destinationGeocentric) return false;
  m_heightGrid = grid;
  m_heightStep = step;
  float* values = nullptr;
  qageocvt::GridView& v = m_heightView;
  m_heightGrid->Get_Cvt_Par(&v.lon0, &v.lat0, &v.dLon, &v.dLat, &v.nLon, &v.nLat, &values);
  // Emptied first, so a null pointer leaves no values from an earlier grid. A 3 by 2 grid gives a
  // span of 6; each factor is widened before the multiplication, so the product is formed in
  // size_t.
  v.values = {};
  if (values != nullptr)
    v.values = {values, static_cast<std::size_t>(v.nLon) * static_cast<std::size_t>(v.nLat)};
  return true;
}

ConversionChain::ConversionChain(const CQaGeoCvt& source, const CQaGeoCvt& destination,
                                 const CQaPar7Cvt& par7, bool inverse)
    : ConversionChain(source, destination) {
  m_par7 = par7;
  m_par7Inverse = inverse;
}

const char* ConversionChain::convert(double x, double y, double z, Converted* out) const {
  double L = 0, B = 0, X = 0, Y = 0, Z = 0;
  // Exactly 90 passes. A NaN compares false here and also passes, so it is left to the later
  // stages.
  if (m_sourceInDegrees && std::fabs(y) > kMaxLatitudeDegrees)
    return "the latitude lies beyond 90 degrees";
  if (!qageocvt::systemToGeocentric(m_source, x, y, z, &X, &Y, &Z))
    return "the source projection rejects the point (out of range, or more than 9 degrees "
           "from its central meridian)";
  // The inverse flag is tested first and so wins over m_par7FirstOrder when both are set.
  if (m_par7 && m_par7Inverse)
    m_par7->Cvt_LCXYZ2WCXYZ(X, Y, Z, &X, &Y, &Z);
  else if (m_par7 && m_par7FirstOrder)
    m_par7->Cvt_WCXYZ2LCXYZ(X, Y, Z, &X, &Y, &Z);
  else if (m_par7)
    m_par7->Cvt_WCXYZ2LCXYZExact(X, Y, Z, &X, &Y, &Z);
  if (!allFinite(X, Y, Z)) return kNotFinite;
  // L and B are kept because the height grid is looked up by longitude and latitude, while out->x
  // and out->y may be projected coordinates.
  if (!qageocvt::geocentricToSystem(m_destination, X, Y, Z, &out->x, &out->y, &out->z, &L, &B))
    return "the destination projection rejects the point (out of range, or more than 9 "
           "degrees from its central meridian)";
  if (m_heightGrid) {
    // The library answers 0 where it has no correction, which cannot be told
    // from a true 0: ask the grid itself.
    if (!qageocvt::interpolateCorrection(m_heightView, L, B))
      return "no correction: the point lies outside the height grid (or in a cell with a node "
             "without value)";
    if (m_heightStep == HeightStep::toLocal)
      m_heightGrid->Cvt_Geo2Alt(L, B, out->z, &out->z);
    else
      m_heightGrid->Cvt_Alt2Geo(L, B, out->z, &out->z);
  }
  if (!allFinite(out->x, out->y, out->z)) return kNotFinite;
  return nullptr;
}

}  // namespace geocvt
