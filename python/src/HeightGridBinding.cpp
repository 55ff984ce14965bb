// qageocvt.HeightGrid: CQaAltCvt's grid of height corrections with its GeoID
// files and GTX export, the grid built from control points (buildGridFromControlPoints) and
// pickling by geometry and values.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>

#include "Bindings.h"
#include "PointArrays.h"
#include "QuietListing.h"
#include "conversion/ParameterFileLoaders.h"
#include "geocvt/PlaneExtent.h"
#include "height/GridBuildRefusal.h"
#include "height/GridFromControlPoints.h"
#include "height/GridInterpolation.h"
#include "height/GtxFile.h"
#include "height/HeightPointFile.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

// Radians in one degree, the factor setGrid applies to origin and spacing alike.
constexpr double kDegree = 3.14159265358979323846 / 180;

using Values = py::array_t<float, py::array::c_style | py::array::forcecast>;

// A view of a grid, not an owner: values points into the grid's own array, so it must not be used
// after the grid is destroyed or set anew. A null pointer stands for a grid without values, and
// the callers test for that.
struct Geometry {
  double lon0 = 0, lat0 = 0, dLon = 0, dLat = 0;
  int nLon = 0, nLat = 0;
  const float* values = nullptr;
};

Geometry geometry(const CQaAltCvt& grid) {
  Geometry g;
  float* values = nullptr;
  // Get_Cvt_Par hands out the object's own array; it is only read here.
  const_cast<CQaAltCvt&>(grid).Get_Cvt_Par(&g.lon0, &g.lat0, &g.dLon, &g.dLat, &g.nLon, &g.nLat,
                                           &values);
  g.values = values;
  return g;
}

// Given no base object, pybind11 copies the floats, so the returned array stays valid after the
// grid is gone and writing to it leaves the grid unchanged. Rows are latitudes and columns
// longitudes; an empty grid gives shape (0, 0).
py::array_t<float> valueArray(const Geometry& g) {
  if (g.values == nullptr) return py::array_t<float>(std::vector<py::ssize_t>{0, 0});
  return py::array_t<float>({py::ssize_t{g.nLat}, py::ssize_t{g.nLon}}, g.values);
}

// Sets a grid given in degrees. Set_Cvt_Par takes an origin inside the radian
// window as radians, so such an origin goes in as radians.
void setGrid(CQaAltCvt* grid, double lon0, double lat0, double dLon, double dLat,
             const Values& values) {
  if (!std::isfinite(lon0) || !std::isfinite(lat0))
    throw LibraryError("origin must be finite (longitude, latitude) in degrees");
  // The comparisons are written positively and then negated so that NaN, which fails every
  // comparison, is refused along with zero and negative spacings.
  if (!(dLon > 0 && dLat > 0 && std::isfinite(dLon) && std::isfinite(dLat)))
    throw LibraryError("spacing must be positive (dlon, dlat) in degrees");
  // The test for a null array comes first, since the dimensions can only be asked of an array that
  // exists.
  if (!values || values.ndim() != 2 || values.shape(0) < 1 || values.shape(1) < 1)
    throw LibraryError("values must be a non-empty array of shape (nlat, nlon)");
  const int nLat = static_cast<int>(values.shape(0)), nLon = static_cast<int>(values.shape(1));
  // Origin and spacing share one factor, because the grid reads them in the same unit. If an
  // origin of (1, 0.5) degrees lies in the window, it goes in as about (0.0174533, 0.0087266), and
  // a spacing of 0.1 degrees as about 0.00174533; outside the window the factor is 1 and the
  // degrees pass unchanged.
  const bool radians = inRadianWindow(lon0, lat0);
  const double k = radians ? kDegree : 1;
  grid->Set_Cvt_Par(lon0 * k, lat0 * k, dLon * k, dLat * k, nLon, nLat,
                    const_cast<float*>(values.data()));
  // Reading the grid back is how a failed allocation is noticed here: the arguments were checked
  // above, so a null array afterwards is reported as lack of memory.
  if (geometry(*grid).values == nullptr) throw std::bad_alloc();  // MemoryError
}

using State = std::tuple<double, double, double, double, Values>;

// The values are copied into the state, so a pickle does not depend on the grid's lifetime. The
// order of the five fields is the one the unpickling function in bindHeightGrid reads.
State state(const CQaAltCvt& grid) {
  const Geometry g = geometry(grid);
  return {g.lon0, g.lat0, g.dLon, g.dLat, valueArray(g)};
}

// Python's repr writes the shortest digits that give the same double back, so 0.1 shows as 0.1 and
// not as a long decimal.
std::string text(double value) {
  return py::repr(py::float_(value)).cast<std::string>();
}

std::string describe(const CQaAltCvt& grid) {
  const Geometry g = geometry(grid);
  if (g.values == nullptr) return "HeightGrid(empty)";
  std::ostringstream out;
  out << "HeightGrid(origin=(" << text(g.lon0) << ", " << text(g.lat0) << "), spacing=("
      << text(g.dLon) << ", " << text(g.dLat) << "), shape=(" << g.nLat << ", " << g.nLon << "))";
  return out.str();
}

// Works in stages that depend on each other: read the points, settle the spacing, build, then tell
// apart refusal, lack of memory and an empty result before the grid is handed to Python. With a
// null system the points are taken as WGS84 longitude and latitude.
py::object build(const py::object& points, const py::object& spacing, const CQaGeoCvt* system,
                 bool withResiduals) {
  const Table t = table(points, 4, "points");
  const auto v = t.unchecked<2>();
  std::vector<HeightControlPoint> controls(static_cast<std::size_t>(t.shape(0)));
  for (py::ssize_t i = 0; i < t.shape(0); ++i) {
    // The id is the row number counted from 0, so a point can be traced back to the caller's
    // array.
    controls[i].id = std::to_string(i);
    controls[i].grdX = v(i, 0);
    controls[i].grdY = v(i, 1);
    controls[i].grdZ = v(i, 2);
    controls[i].altZ = v(i, 3);
  }
  double disX = 0, disY = 0;
  // Three forms are accepted: None derives one spacing from the extent of all points, a sequence
  // must hold exactly two numbers (dx, dy), and a single number serves both axes. So 500 gives
  // (500, 500), while (500, 250) is kept as it stands.
  if (spacing.is_none()) {
    PlaneExtent extent;
    for (const HeightControlPoint& point : controls) extent.add(point.grdX, point.grdY);
    disX = disY = defaultGridSpacing(extent);
  } else if (py::isinstance<py::sequence>(spacing)) {
    std::tie(disX, disY) = spacing.cast<std::pair<double, double>>();
  } else {
    disX = disY = spacing.cast<double>();
  }
  // Tested after all three branches, so a derived spacing has to pass the same check as a given
  // one.
  if (!(disX > 0 && disY > 0 && std::isfinite(disX) && std::isfinite(disY)))
    throw LibraryError("spacing must be positive, in the units of the points' system");
  CQaGeoCvt geodetic;  // WGS84 longitude and latitude in degrees
  auto grid = std::make_unique<CQaAltCvt>();
  // Declared outside the inner block because the checks below still need it after the quiet object
  // has gone.
  GridBuildResult result;
  {
    // Lives just for the build call; the block ends its scope before any error is raised below.
    const QuietListing quiet;
    result =
        buildGridFromControlPoints(controls, system ? *system : geodetic, disX, disY, grid.get());
  }
  if (result.status != GridBuildStatus::built)
    throw LibraryError(
        "cannot build a height grid from " + std::to_string(controls.size()) +
        " points: " + gridBuildRefusal(result, controls, system ? "the given system" : "WGS84"));
  if (result.unallocatedValues > 0) {
    // Memory, not the spacing: MemoryError, as Python names it.
    const std::string message = "not enough memory for the grid's " +
                                std::to_string(result.unallocatedValues) +
                                " values; a larger spacing makes a smaller grid";
    // The exception is set in Python's error state first, and error_already_set then picks it up
    // from there; thrown without a pending error it would have nothing to carry.
    PyErr_SetString(PyExc_MemoryError, message.c_str());
    throw py::error_already_set();
  }
  if (geometry(*grid).values == nullptr)
    throw LibraryError("the control points give no grid at this spacing");
  // The cast moves ownership to the Python object and leaves the unique_ptr empty, so every look
  // at the grid has to happen before this line.
  py::object built = py::cast(std::move(grid));
  if (!withResiduals) return built;
  py::array_t<double> residuals(static_cast<py::ssize_t>(controls.size()));
  auto r = residuals.mutable_unchecked<1>();
  // Entry i belongs to input row i; a point without a residual becomes NaN, so that the array
  // keeps the length of the input.
  for (std::size_t i = 0; i < controls.size(); ++i)
    r(static_cast<py::ssize_t>(i)) = result.residuals[i].value_or(std::nan(""));
  return py::make_tuple(built, residuals);
}

}  // namespace

void bindHeightGrid(py::module_& m) {
  py::class_<CQaAltCvt>(
      m, "HeightGrid",
      "A regular grid of height corrections N (ellipsoidal minus local height) over longitude "
      "and latitude in degrees, interpolated bilinearly; values of 9998 or more mark nodes "
      "without a value.")
      .def(py::init([](std::pair<double, double> origin, std::pair<double, double> spacing,
                       const py::object& values) {
             // Held by a unique_ptr while it is filled, so that an exception from setGrid frees
             // it.
             auto grid = std::make_unique<CQaAltCvt>();
             setGrid(grid.get(), origin.first, origin.second, spacing.first, spacing.second,
                     converted<Values>(values));
             return grid;
           }),
           py::arg("origin"), py::arg("spacing"), py::arg("values"),
           "A grid from its south-west node (lon0, lat0), its spacing (dlon, dlat) in degrees "
           "and its values, shape (nlat, nlon), rows from the south.")
      .def_static(
          "load",
          [](const std::filesystem::path& path) {
            requireFile(path.string());
            auto grid = std::make_unique<CQaAltCvt>();
            std::string error;
            // The file is read into a new grid; on failure that grid is discarded and the loader's
            // own message becomes the Python error.
            if (!loadHeightGrid(path.string(), grid.get(), &error)) throw LibraryError(error);
            return grid;
          },
          py::arg("path"), "Reads a GeoID file (.grd or .bin).")
      .def(
          "save",
          [](CQaAltCvt& grid, const std::filesystem::path& path) {
            const std::string p = path.string();
            // The length is tested first, and the short-circuit keeps a longer path from ever
            // reaching Save2File.
            if (p.size() > kMaxPathBytes || !grid.Save2File(p.c_str()))
              throw LibraryError("cannot write height grid " + p);
          },
          py::arg("path"), "Writes a GeoID file.")
      .def(
          "save_gtx",
          [](const CQaAltCvt& grid, const std::filesystem::path& path) {
            const Geometry g = geometry(grid);
            GridView view{g.lon0, g.lat0, g.dLon, g.dLat, g.nLon, g.nLat, {}};
            // For an empty grid the view keeps its empty span. The width is widened to size_t
            // before the multiplication, since 50000 by 50000 nodes make 2500000000 values, more
            // than a 32-bit int holds.
            if (g.values != nullptr)
              view.values = {g.values, static_cast<std::size_t>(g.nLon) * g.nLat};
            // Zero means success; another result is an error number that strerror puts into words.
            if (const int problem = writeGtxFile(path.string(), view))
              throw LibraryError("cannot write " + path.string() + ": " + std::strerror(problem));
          },
          py::arg("path"),
          "Writes the grid as GTX for PROJ's vgridshift, nodes without value as GTX's no-data "
          "value.")
      .def_static("build", &build, py::arg("points"), py::arg("spacing") = py::none(),
                  py::kw_only(), py::arg("system") = nullptr, py::arg("residuals") = false,
                  "Builds a grid from control points, an (n, 4) array of x, y, ellipsoidal "
                  "height and local height, x and y in the coordinate system given (WGS84 "
                  "longitude and latitude in degrees when none); spacing (one number or "
                  "(dx, dy)) is in the units of x and y, by default a thirtieth of the points' "
                  "smaller extent. With residuals=True returns (grid, "
                  "residuals): the grid's correction at each point minus the point's own. "
                  "Raises qageocvt.Error when the points give no grid.")
      .def_property_readonly(
          "origin",
          [](const CQaAltCvt& grid) {
            const Geometry g = geometry(grid);
            return std::make_pair(g.lon0, g.lat0);
          },
          "(lon0, lat0) of the south-west node, degrees.")
      .def_property_readonly(
          "spacing",
          [](const CQaAltCvt& grid) {
            const Geometry g = geometry(grid);
            return std::make_pair(g.dLon, g.dLat);
          },
          "(dlon, dlat), degrees.")
      .def_property_readonly(
          "shape",
          [](const CQaAltCvt& grid) {
            const Geometry g = geometry(grid);
            // The null test makes this agree with the shape of the values property, (0, 0) for an
            // empty grid.
            return g.values ? std::make_pair(g.nLat, g.nLon) : std::make_pair(0, 0);
          },
          "(nlat, nlon).")
      .def_property_readonly(
          "values", [](const CQaAltCvt& grid) { return valueArray(geometry(grid)); },
          "A copy of the values, float32, shape (nlat, nlon), rows from the south.")
      .def_property_readonly(
          "path", [](const CQaAltCvt& grid) { return std::string(grid.GetFilePN()); },
          "The GeoID file last loaded or saved ('' when none).")
      .def("__repr__", &describe)
      .def(py::pickle(&state, [](const State& s) {
        CQaAltCvt grid;
        // Unpickling goes through the same checks and the same choice of degrees or radians as the
        // constructor, so a state with a bad spacing or shape is refused.
        setGrid(&grid, std::get<0>(s), std::get<1>(s), std::get<2>(s), std::get<3>(s),
                std::get<4>(s));
        return grid;
      }));
}

}  // namespace qageocvt::python
