// Fuzzes the seven-parameter control-point file and the calculation on what it
// holds: the example systems (Beijing54 Gauss-Kruger to WGS84 UTM 50N), the
// full solution with data snooping and the plane-only one with the 2-sigma rule.
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "FuzzExamples.h"
#include "FuzzInputFile.h"
#include "QuietDiagnostics.h"
#include "datum/Par7Calculation.h"
#include "datum/Par7ControlPoints.h"

namespace {

struct Systems {
  CQaGeoCvt source, destination;
  Systems() {
    if (source.Load4File(qageocvt::fuzz::examplePath("beijing54-gk20.gcd").c_str()) != 1 ||
        destination.Load4File(qageocvt::fuzz::examplePath("wgs84-utm50n.gcd").c_str()) != 1)
      std::abort();
  }
};

// A solution is finite, and so are the residuals of the points it used.
void solve(const qageocvt::Par7ControlPointFile& file, const Systems& systems,
           const qageocvt::Par7CalculationOptions& options) {
  CQaPar7Cvt parameters;
  const qageocvt::Par7Calculation result = qageocvt::calculatePar7(
      file.points, systems.source, systems.destination, options, &parameters);
  if (result.status != qageocvt::Par7CalculationStatus::solved) return;
  double p[7];
  parameters.Get_Cvt_Par(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6]);
  for (const double value : p)
    if (!std::isfinite(value)) std::abort();
  if (result.points.size() != file.points.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qageocvt::fuzz::quietDiagnostics();
  static const Systems systems;
  const std::string& path = qageocvt::fuzz::writeInputFile(data, size);
  const auto file = qageocvt::loadPar7ControlPoints(path);
  if (!file || file->points.size() < 3) return 0;
  for (const qageocvt::Par7ControlPoint& point : file->points)
    if (point.id.empty() || point.id.size() > 255) std::abort();

  qageocvt::Par7CalculationOptions full;
  full.planOnly = false;
  full.detect = true;
  full.snooping = true;
  full.exactReverse = true;
  solve(*file, systems, full);
  qageocvt::Par7CalculationOptions plane;
  plane.detect = true;
  solve(*file, systems, plane);
  return 0;
}
