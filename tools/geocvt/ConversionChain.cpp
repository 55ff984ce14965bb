#include "ConversionChain.h"

#include "geocvt/GeoConstants.h"

namespace geocvt {
namespace {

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
      m_destinationInDegrees(projectionKind(destination) == qageocvt::kProjGeodetic),
      m_destinationGeocentric(projectionKind(destination) == qageocvt::kProjGeocentric) {}

bool ConversionChain::setHeightStep(const CQaAltCvt& grid, HeightStep step) {
  if (m_destinationGeocentric) return false;
  m_heightGrid = grid;
  m_heightStep = step;
  float* values = nullptr;
  qageocvt::GridView& v = m_heightView;
  m_heightGrid->Get_Cvt_Par(&v.lon0, &v.lat0, &v.dLon, &v.dLat, &v.nLon, &v.nLat, &values);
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
  double L = 0, B = 0, H = 0, X = 0, Y = 0, Z = 0;
  if (!m_source.Cvt_Prj2LBH(x, y, z, &L, &B, &H))
    return "the source projection rejects the point (out of range, or more than 9 degrees "
           "from its central meridian)";
  m_source.Cvt_LBH2CXYZ(L, B, H, &X, &Y, &Z);
  if (m_par7 && m_par7Inverse)
    m_par7->Cvt_LCXYZ2WCXYZ(X, Y, Z, &X, &Y, &Z);
  else if (m_par7 && m_par7FirstOrder)
    m_par7->Cvt_WCXYZ2LCXYZ(X, Y, Z, &X, &Y, &Z);
  else if (m_par7)
    m_par7->Cvt_WCXYZ2LCXYZExact(X, Y, Z, &X, &Y, &Z);
  m_destination.Cvt_CXYZ2LBH(X, Y, Z, &L, &B, &H);
  if (!m_destination.Cvt_LBH2Prj(L, B, H, &out->x, &out->y, &out->z))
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
  return nullptr;
}

}  // namespace geocvt
