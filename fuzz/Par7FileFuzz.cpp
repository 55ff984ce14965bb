// Fuzzes the seven-parameter file in both layouts (INI text and the older
// binary one): CQaPar7Cvt::Load4File with a conversion each way, and the strict
// reading that refuses implausible or non-finite values.
#include <qageocvt/QaPar7Cvt.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzInputFile.h"
#include "datum/Par7FileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  volatile double sink = 0;

  CQaPar7Cvt par7;
  if (par7.Load4File(path.c_str()) == 1) {
    double x = 0, y = 0, z = 0, back[3] = {};
    par7.Cvt_LCXYZ2WCXYZ(-2221277.5, 4359502.6, 4078049.9, &x, &y, &z);
    par7.Cvt_WCXYZ2LCXYZ(x, y, z, &back[0], &back[1], &back[2]);
    par7.Cvt_WCXYZ2LCXYZExact(x, y, z, &back[0], &back[1], &back[2]);
    sink = sink + back[0] + back[1] + back[2];
  }

  // What the strict reading accepts is finite and, for the binary layout,
  // plausible; a refusal says why.
  const qageocvt::Par7FileReading reading = qageocvt::readPar7FileStrictly(path.c_str());
  if (!reading.values) {
    if (reading.problem.empty()) std::abort();
    return 0;
  }
  for (const double value : *reading.values)
    if (!std::isfinite(value)) std::abort();
  CQaPar7Cvt strict;
  const qageocvt::Par7Values& v = *reading.values;
  strict.Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  double x = 0, y = 0, z = 0;
  strict.Cvt_WCXYZ2LCXYZExact(-2221277.5, 4359502.6, 4078049.9, &x, &y, &z);
  sink = sink + x + y + z;
  return 0;
}
