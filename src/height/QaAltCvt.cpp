/*
 * Holds a grid of height corrections and applies it to single heights in either direction.
 * Set_Cvt_Par copies the caller's values and brings the grid's position and spacing to degrees;
 * both conversions then go through Get_Alt2Geo, which interpolates in that grid.
 */
#include <qageocvt/QaAltCvt.h>

#include <cstdint>
#include <new>

#include "geocvt/GeoConstants.h"
#include "height/GridInterpolation.h"
#include "height/GridLimits.h"

using namespace qageocvt;

CQaAltCvt::CQaAltCvt() = default;
CQaAltCvt::CQaAltCvt(const CQaAltCvt& other) = default;
CQaAltCvt& CQaAltCvt::operator=(const CQaAltCvt& other) = default;
CQaAltCvt::~CQaAltCvt() = default;

void CQaAltCvt::Set_Cvt_Par(double Lon0, double Lat0, double dLon, double dLat, int nLon, int nLat,
                            float* values) {
  std::vector<float> grid;
  if (nLon > 0 && nLat > 0 && values != nullptr) {
    // The product is formed in 64 bits, because 70000 by 70000 nodes is 4900000000, beyond a
    // 32-bit int.
    const std::int64_t count = std::int64_t{nLon} * nLat;
    if (count <= kMaxGridValues) {
      try {
        grid.assign(values, values + count);
      } catch (const std::bad_alloc&) {
        grid.clear();
      }
    }
  }
  // The new values are complete before the old ones go, so the pointer from Get_Cvt_Par may be
  // passed back in. After the swap, an earlier such pointer is no longer valid.
  m_grid.swap(grid);
  m_lon0 = Lon0;
  m_lat0 = Lat0;
  m_dLon = dLon;
  m_dLat = dLat;
  m_nLon = nLon;
  m_nLat = nLat;
  // The origin alone decides the unit, and the spacings are scaled along with it.
  if (inRadianWindow(Lon0, Lat0)) {
    m_lon0 *= kRadToDeg;
    m_lat0 *= kRadToDeg;
    m_dLon *= kRadToDeg;
    m_dLat *= kRadToDeg;
  }
}

void CQaAltCvt::Get_Cvt_Par(double* Lon0, double* Lat0, double* dLon, double* dLat, int* nLon,
                            int* nLat, float** values) {
  *Lon0 = m_lon0;
  *Lat0 = m_lat0;
  *dLon = m_dLon;
  *dLat = m_dLat;
  *nLon = m_nLon;
  *nLat = m_nLat;
  *values = m_grid.empty() ? nullptr : m_grid.data();
}

float CQaAltCvt::Get_Alt2Geo(double lon, double lat) const {
  const GridView view{m_lon0, m_lat0, m_dLon, m_dLat, m_nLon, m_nLat, m_grid};
  // Where interpolation gives nothing the correction is zero, so the height passes through
  // unchanged.
  return interpolateCorrection(view, lon, lat, NodeRule::belowNoValueMark).value_or(0.0f);
}

float CQaAltCvt::Get_Geo2Alt(double lon, double lat) const {
  return -Get_Alt2Geo(lon, lat);
}

void CQaAltCvt::Cvt_Alt2Geo(double lon, double lat, double h, double* out) const {
  *out = h + static_cast<double>(Get_Alt2Geo(lon, lat));
}

void CQaAltCvt::Cvt_Geo2Alt(double lon, double lat, double h, double* out) const {
  *out = h + static_cast<double>(Get_Geo2Alt(lon, lat));
}

const char* CQaAltCvt::GetFilePN() const {
  return m_filePath;
}
