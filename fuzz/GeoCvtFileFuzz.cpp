// Fuzzes the coordinate-system file: CQaGeoCvt::Load4File and the check of what
// it read, then conversions with the parameters it may have taken.
#include <qageocvt/QaGeoCvt.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzInputFile.h"
#include "QuietDiagnostics.h"
#include "geocvt/ParameterSetCheck.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;

// Geodetic -> projected -> geodetic, and geodetic <-> geocentric, at a point.
double convert(const CQaGeoCvt& cvt, double lonDeg, double latDeg, double h) {
  double x = 0, y = 0, z = 0, lon = 0, lat = 0, height = 0;
  double sink = 0;
  if (cvt.Cvt_LBH2Prj(lonDeg * kDegToRad, latDeg * kDegToRad, h, &x, &y, &z))
    if (cvt.Cvt_Prj2LBH(x, y, z, &lon, &lat, &height)) sink += lon + lat + height;
  if (cvt.Cvt_LBH2CXYZ(lonDeg * kDegToRad, latDeg * kDegToRad, h, &x, &y, &z))
    if (cvt.Cvt_CXYZ2LBH(x, y, z, &lon, &lat, &height)) sink += lon + lat + height;
  return sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qageocvt::fuzz::quietDiagnostics();
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  CQaGeoCvt cvt;
  if (cvt.Load4File(path.c_str()) != 1) return 0;
  const auto problem = qageocvt::coordinateSystemFileProblem(path.c_str());
  if (problem && problem->key.empty()) std::abort();  // a refusal names its key

  // An accepted parameter set puts every geodetic point somewhere finite.
  if (!problem) {
    double x = 0, y = 0, z = 0;
    if (cvt.Cvt_LBH2CXYZ(1.0, 0.5, 100, &x, &y, &z) && !std::isfinite(x + y + z)) std::abort();
  }
  const CQaGeoCvt copy(cvt);
  volatile double sink = 0;
  sink = sink + convert(copy, 117, 40, 100);
  sink = sink + convert(cvt, -75.5, -33.25, -10);
  sink = sink + convert(cvt, 180, 89.9, 0);
  return 0;
}
