/*
 * Samples a fitted height surface on a grid of longitudes and latitudes and writes it as a GTX
 * file. The system recorded with the surface is needed to turn the control points' plane positions
 * into longitude and latitude, and these positions are what the sampler gets to cover. Any failed
 * step ends the run with its reason, and the summary is printed only once the grid has been
 * written.
 */
#include "SurfaceExport.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ControlPointTables.h"
#include "ExitCode.h"
#include "geocvt/GeoConstants.h"
#include "height/GtxFile.h"
#include "height/HeightSurfaceFile.h"
#include "height/SurfaceSampling.h"

namespace geocvt {

int runSurfaceExport(const SurfaceExportOptions& options) {
  qageocvt::HeightSurfaceParameters surface;
  std::string error;
  if (!qageocvt::loadHeightSurfaceFile(options.surface, &surface, &error)) return fail(error);
  if (!surface.record)
    return fail("height-surface file " + options.surface +
                " does not record the system of its surface" +
                (surface.recordProblem.empty() ? "" : " (" + surface.recordProblem + ")") +
                ": its positions cannot be placed on a grid of longitudes and latitudes");
  const CQaGeoCvt system = surface.record->sourceSystem();
  const auto table = readHeightTable(options.points, TableSettings{}, system, &error);
  if (!table) return fail("cannot read control points: " + error);
  std::vector<std::array<double, 2>> lonLat;
  for (const qageocvt::HeightControlPoint& point : table->points) {
    double lon = 0, lat = 0, h = 0;
    // A point without a plane position, or with one that the system cannot convert, is reported
    // and left out, and the run goes on with the others. The height passed in is 0 because only
    // the position is used.
    if (!point.hasGrdX || !system.Cvt_Prj2LBH(point.grdX, point.grdY, 0, &lon, &lat, &h)) {
      std::fprintf(stderr, "geocvt: point %s has no position in %s; left out\n", point.id.c_str(),
                   surface.record->describeSource().c_str());
      continue;
    }
    // The conversion gives radians, while the spacing and the grid are in degrees.
    lonLat.push_back({lon * qageocvt::kRadToDeg, lat * qageocvt::kRadToDeg});
  }
  const std::optional<qageocvt::SampledSurface> grid =
      qageocvt::sampleSurface(surface.surface, system, lonLat, options.spacing, &error);
  if (!grid) return fail("cannot sample the surface over " + options.points + ": " + error);
  // The result is 0 on success, else an error number that strerror can put into words.
  if (const int problem = qageocvt::writeGtxFile(options.output, grid->view()))
    return fail("cannot write " + options.output + ": " + std::strerror(problem));
  std::printf(
      "The surface of %s (in %s) sampled as N = h - H every %.9f degrees over the extent of "
      "the %zu control points of %s: a grid for PROJ's vgridshift (+multiplier=-1 turns "
      "ellipsoidal heights into local ones), which interpolates bilinearly between nodes\n",
      options.surface.c_str(), surface.record->describeSource().c_str(), grid->spacing,
      lonLat.size(), options.points.c_str());
  std::printf("grid: %d x %d nodes (longitude x latitude)\n", grid->nLon, grid->nLat);
  // The far edges lie one interval fewer than the nodes away: 5 nodes from 10 at 0.25 degrees end
  // at 11.
  std::printf("extent: longitude %.9f .. %.9f, latitude %.9f .. %.9f degrees\n", grid->lon0,
              grid->lon0 + (grid->nLon - 1) * grid->spacing, grid->lat0,
              grid->lat0 + (grid->nLat - 1) * grid->spacing);
  std::printf("written: %s\n", options.output.c_str());
  return kAllConverted;
}

}  // namespace geocvt
