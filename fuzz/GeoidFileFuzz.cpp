// Fuzzes CQaAltCvt::Load4File with arbitrary file contents, then queries the grid
// it may have taken.
#include <qageocvt/QaAltCvt.h>

#include <cstdint>
#include <cstdlib>

#include "FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  CQaAltCvt cvt;
  if (cvt.Load4File(path.c_str()) != 1) std::abort();

  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  float* values = nullptr;
  cvt.Get_Cvt_Par(&lon0, &lat0, &dLon, &dLat, &nLon, &nLat, &values);
  volatile float sink = 0;
  if (values != nullptr)
    for (std::int64_t i = 0; i < std::int64_t{nLon} * nLat; ++i) sink = sink + values[i];

  // Points in and around the grid, in degrees and in radians.
  const double fractions[] = {-1.5, -0.5, 0, 0.25, 0.5, 0.999, 1, 1.5};
  for (double fx : fractions)
    for (double fy : fractions) {
      const double lon = lon0 + fx * dLon * nLon;
      const double lat = lat0 + fy * dLat * nLat;
      double out = 0;
      cvt.Cvt_Alt2Geo(lon, lat, 10.0, &out);
      cvt.Cvt_Geo2Alt(lon * 0.017453292519943295, lat * 0.017453292519943295, 10.0, &out);
      sink = sink + static_cast<float>(out);
    }
  CQaAltCvt copy(cvt);
  sink = sink + copy.Get_Alt2Geo(lon0, lat0);
  return 0;
}
