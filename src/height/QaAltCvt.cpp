#include <qageocvt/QaAltCvt.h>

#include <cstdint>
#include <new>

#include "geocvt/GeoConstants.h"
#include "height/GridLimits.h"

using namespace qageocvt;

namespace {

// Node values at or above this mark nodes without a value.
constexpr float kNoValue = 9998.0f;

// Angles strictly inside (-pi, pi) x (-pi/2, pi/2) are radians, all others degrees.
bool inRadianWindow(double lon, double lat) {
  return lon > -kPi && lon < kPi && lat > -kHalfPi && lat < kHalfPi;
}

}  // namespace

CQaAltCvt::CQaAltCvt() = default;
CQaAltCvt::CQaAltCvt(const CQaAltCvt& other) = default;
CQaAltCvt& CQaAltCvt::operator=(const CQaAltCvt& other) = default;
CQaAltCvt::~CQaAltCvt() = default;

void CQaAltCvt::Set_Cvt_Par(double Lon0, double Lat0, double dLon, double dLat, int nLon,
                            int nLat, float* values) {
  std::vector<float> grid;
  if (nLon > 0 && nLat > 0 && values != nullptr) {
    const std::int64_t count = std::int64_t{nLon} * nLat;
    if (count <= kMaxGridValues) {
      try {
        grid.assign(values, values + count);
      } catch (const std::bad_alloc&) {
        grid.clear();
      }
    }
  }
  m_grid.swap(grid);
  m_lon0 = Lon0;
  m_lat0 = Lat0;
  m_dLon = dLon;
  m_dLat = dLat;
  m_nLon = nLon;
  m_nLat = nLat;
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
  // Written so that NaN spacings and NaN points answer 0 as well. A grid needs two
  // nodes in each direction to have a cell.
  if (!(m_dLat > 0) || !(m_dLon > 0) || m_nLon < 2 || m_nLat < 2 || m_grid.empty()) return 0;
  if (inRadianWindow(lon, lat)) {
    lon *= kRadToDeg;
    lat *= kRadToDeg;
  }
  // The cell index is the quotient truncated toward zero; only cells 0 .. n-2 exist.
  const double column = (lon - m_lon0) / m_dLon;
  const double row = (lat - m_lat0) / m_dLat;
  if (!(column > -1 && column < m_nLon - 1) || !(row > -1 && row < m_nLat - 1)) return 0;
  const int i = static_cast<int>(column);
  const int j = static_cast<int>(row);

  const std::size_t sw = static_cast<std::size_t>(j) * static_cast<std::size_t>(m_nLon) +
                         static_cast<std::size_t>(i);
  const std::size_t nw = sw + static_cast<std::size_t>(m_nLon);
  const double zSW = m_grid[sw];
  const double zSE = m_grid[sw + 1];
  const double zNW = m_grid[nw];
  const double zNE = m_grid[nw + 1];
  if (zSW >= kNoValue || zSE >= kNoValue || zNW >= kNoValue || zNE >= kNoValue) return 0;

  const double fx = (lon - (i * m_dLon + m_lon0)) / m_dLon;
  const double fy = (lat - (j * m_dLat + m_lat0)) / m_dLat;
  return static_cast<float>((1 - fx) * (1 - fy) * zSW + fx * (1 - fy) * zSE +
                            (1 - fx) * fy * zNW + fx * fy * zNE);
}

float CQaAltCvt::Get_Geo2Alt(double lon, double lat) const { return -Get_Alt2Geo(lon, lat); }

void CQaAltCvt::Cvt_Alt2Geo(double lon, double lat, double h, double* out) const {
  *out = h + static_cast<double>(Get_Alt2Geo(lon, lat));
}

void CQaAltCvt::Cvt_Geo2Alt(double lon, double lat, double h, double* out) const {
  *out = h + static_cast<double>(Get_Geo2Alt(lon, lat));
}

const char* CQaAltCvt::GetFilePN() const { return m_filePath; }
