// qageocvt.HeightSurface: a height-anomaly surface (HeightSurface) with the
// record of the system it was fitted in, its file, the fit to control points
// (calculateHeightFit) on NumPy arrays and pickling by value.
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
#include <qageocvt/QaGeoCvt.h>

#include "Bindings.h"
#include "FitSolution.h"
#include "PointArrays.h"
#include "SystemRecordState.h"
#include "height/HeightFitCalculation.h"
#include "height/HeightSurfaceFile.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

using HeightSurfaceSolution = FitSolution<HeightSurfaceParameters>;
using Column = py::array_t<double, py::array::c_style | py::array::forcecast>;
using Pair = std::array<double, 2>;
using Coefficients = std::array<double, kMaxSurfaceTerms>;

// Matches the exact lower-case names. It serves both the surface argument of solve and the name in
// a pickled state, so renaming a kind would make older pickles unreadable.
SurfaceKind kindOf(const std::string& name) {
  if (name == "plane") return SurfaceKind::plane;
  if (name == "quadratic") return SurfaceKind::quadratic;
  throw LibraryError("surface must be 'plane' or 'quadratic'");
}

// The inverse of kindOf for the two kinds. Whatever is not a plane is called quadratic, so a
// further kind would have to be added in both functions.
const char* nameOf(SurfaceKind kind) {
  return kind == SurfaceKind::plane ? "plane" : "quadratic";
}

// Demands one dimension and exactly one value per point: for 5 points, shape (5,) passes while (5,
// 1), (1,) and a scalar are refused. Nothing is broadcast, so a height cannot silently serve
// several points.
Column column(const py::object& value, py::ssize_t points, const char* name) {
  const Column c = converted<Column>(value);
  if (!c || c.ndim() != 1 || c.shape(0) != points)
    throw LibraryError(std::string(name) + " must be an array of shape (" + std::to_string(points) +
                       ",)");
  return c;
}

// Gathers three arrays into control points, fits the surface and copies the figures out by row. A
// fit that is not solved ends in an exception, so a returned solution always comes from a solved
// one.
HeightSurfaceSolution solve(const py::object& xy, const py::object& ellipsoidal,
                            const py::object& local, const py::object& crs,
                            const std::string& surface, const py::object& detect) {
  // A copy of the converted system, which stays alive to the end of the function; the fit and the
  // record below both refer to it.
  const CQaGeoCvt system = coordinateSystemFromUserInput(crs).cast<CQaGeoCvt>();
  // Read before the heights, because its row count is the length both height columns must have.
  const Table positions = table(xy, 2, "xy");
  const Column h = column(ellipsoidal, positions.shape(0), "ellipsoidal");
  const Column H = column(local, positions.shape(0), "local");
  const auto p = positions.unchecked<2>();
  std::vector<HeightControlPoint> points(static_cast<std::size_t>(positions.shape(0)));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto row = static_cast<py::ssize_t>(i);
    // The ellipsoidal height goes before the local one. The anomaly is their difference, so h = 50
    // and H = 20 give 30 m, and swapping the two would turn its sign.
    points[i] = {std::to_string(i), p(row, 0), p(row, 1), h.at(row), H.at(row), true};
  }
  HeightFitOptions options;
  options.kind = kindOf(surface);
  options.rule = detectRule(detect);
  const HeightFitCalculation result = calculateHeightFit(points, system, options);
  // Tested before the surface, precision or point results are used. The refusal text is given the
  // number of terms, as each point contributes one anomaly and the fit has one unknown per term.
  if (result.status != FitStatus::solved)
    throw LibraryError("cannot fit the " + surface + " surface to " +
                       std::to_string(points.size()) + " points: " +
                       fitRefusal(result.status, surfaceTerms(options.kind), result.condition,
                                  result.afterRejection));
  // The same system stands for source and destination, since the surface is fitted within a single
  // system. The figures get one residual column, the anomaly, and their per-point arrays still
  // have to be filled by the loop below.
  HeightSurfaceSolution s{
      HeightSurfaceParameters{result.surface, solvedBetween(&system, &system), "", ""},
      FitFigures(points.size(), 1, options.rule, result.precision, result.condition)};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const HeightFitPointResult& point = result.points[i];
    s.figures.setPoint(
        i, point.use,
        point.residual ? std::span<const double>(&*point.residual, 1) : std::span<const double>());
  }
  return s;
}

// The coefficient array has room for the largest surface whatever the kind, so only the terms in
// use are shown: three for a plane, six for a quadratic surface.
py::tuple coefficientsOf(const HeightSurface& s) {
  py::list terms;
  for (int i = 0; i < surfaceTerms(s.kind); ++i) terms.append(s.coefficients[i]);
  return py::tuple(terms);
}

// Serves both pickling and equality. The whole coefficient array goes in, not just the terms in
// use, because fromState reads it back as an array of fixed length.
py::tuple state(const HeightSurfaceParameters& p) {
  const HeightSurface& s = p.surface;
  return py::make_tuple(nameOf(s.kind), Pair{s.centreX, s.centreY},
                        Pair{s.metresPerX, s.metresPerY}, s.coefficients, recordState(p.record));
}

HeightSurfaceParameters fromState(const py::tuple& state) {
  // The size is checked before any index is used; the order of the fields is that of state().
  if (state.size() != 5)
    throw LibraryError(
        "not a HeightSurface state: (kind, centre, metres per unit, "
        "coefficients, record)");
  HeightSurface s;
  s.kind = kindOf(state[0].cast<std::string>());
  const auto centre = state[1].cast<Pair>(), metres = state[2].cast<Pair>();
  s.centreX = centre[0];
  s.centreY = centre[1];
  s.metresPerX = metres[0];
  s.metresPerY = metres[1];
  // The cast to a std::array accepts only a sequence of exactly kMaxSurfaceTerms numbers, so a
  // plane's state must carry its unused terms too.
  s.coefficients = state[3].cast<Coefficients>();
  return HeightSurfaceParameters{s, recordFrom(state[4]), "", ""};
}

std::string describe(const HeightSurfaceParameters& p) {
  std::ostringstream out;
  out << "HeightSurface(" << nameOf(p.surface.kind);
  // Names and coefficients are paired by index, so the name table has to keep the order of the
  // coefficients.
  for (int i = 0; i < surfaceTerms(p.surface.kind); ++i)
    out << ", " << kSurfaceTermNames[i] << "="
        << py::repr(py::float_(p.surface.coefficients[i])).cast<std::string>();
  if (p.record) out << "; fitted in " << p.record->describeSource();
  out << ")";
  return out.str();
}

}  // namespace

void bindHeightSurface(py::module_& m) {
  py::class_<HeightSurfaceParameters> cls(
      m, "HeightSurface",
      "A height-anomaly surface N = h - H (ellipsoidal less local height), a plane or a "
      "quadratic surface in local east and north metres about a centre, fitted in one "
      "coordinate system. A Transformer takes it (height_fit) to turn the destination's "
      "ellipsoidal heights into local ones when the destination is that system, or the "
      "source's local heights into ellipsoidal ones when the source is.");
  // The parameter class is declared before its solution class, so pybind11 already knows the type
  // that the solution's parameters property returns.
  bindFitSolution<HeightSurfaceParameters>(
      m, "HeightSurfaceSolution",
      "The result of HeightSurface.solve; residuals are (n, 1): fitted minus given anomaly.");
  cls.def_property_readonly(
         "kind", [](const HeightSurfaceParameters& p) { return nameOf(p.surface.kind); },
         "'plane' or 'quadratic'.")
      .def_property_readonly(
          "centre",
          [](const HeightSurfaceParameters& p) {
            return py::make_tuple(p.surface.centreX, p.surface.centreY);
          },
          "(x, y) of the centre in the system's units.")
      .def_property_readonly(
          "metres_per_unit",
          [](const HeightSurfaceParameters& p) {
            return py::make_tuple(p.surface.metresPerX, p.surface.metresPerY);
          },
          "Metres per unit of x and y at the centre (1 for a projected system).")
      .def_property_readonly(
          "coefficients",
          [](const HeightSurfaceParameters& p) { return coefficientsOf(p.surface); },
          "N0, Ne, Nn (and Nee, Nen, Nnn for the quadratic surface), metres per metre to the "
          "term's degree.")
      .def_property_readonly(
          "solved_in",
          [](const HeightSurfaceParameters& p) {
            // Both branches are wrapped as py::object because the conditional operator needs a
            // common type for the tuple and None.
            return p.record
                       ? py::object(py::make_tuple(p.record->sourceName, p.record->sourceSystem()))
                       : py::object(py::none());
          },
          "(name, CoordinateSystem) of the system it was fitted in, or None when unknown.")
      .def(
          "anomaly",
          [](const HeightSurfaceParameters& p, const py::object& x, const py::object& y) {
            // vectorize calls the lambda for each pair after broadcasting, so three x values with
            // one y give three anomalies. Capturing p by reference is enough, as the function
            // object is used up within this call.
            return py::vectorize([&p](double xi, double yi) { return p.surface.anomaly(xi, yi); })(
                x, y);
          },
          py::arg("x"), py::arg("y"),
          "N at points of the system (broadcast together; a float for scalars).")
      .def_static(
          "load",
          [](const std::filesystem::path& path) {
            requireFile(path.string());
            HeightSurfaceParameters p;
            std::string error;
            // On failure the partly filled object is dropped and the loader's message becomes the
            // Python error.
            if (!loadHeightSurfaceFile(path.string(), &p, &error)) throw LibraryError(error);
            p.name.clear();  // the object stands for itself, not for the file
            return p;
          },
          py::arg("path"),
          "Reads a height-surface file ([HeightFitInf]) with its record of the system it was "
          "fitted in, if it has one.")
      .def(
          "save",
          [](const HeightSurfaceParameters& p, const std::filesystem::path& path) {
            const std::string file = path.string();
            // A path that is too long is refused before the file is touched. Without a record a
            // null pointer is passed, which leaves the surface without a system in the file.
            if (file.size() > kMaxPathBytes ||
                !saveHeightSurfaceFile(file, p.surface, p.record ? &*p.record : nullptr))
              throw LibraryError("cannot write the height surface into " + file);
          },
          py::arg("path"),
          "Writes the [HeightFitInf] section, and the [HeightFitSystems] record when it knows "
          "its system; other sections of an existing file are kept.")
      .def_static("solve", &solve, py::arg("xy"), py::arg("ellipsoidal"), py::arg("local"),
                  py::kw_only(), py::arg("crs"), py::arg("surface") = "plane",
                  py::arg("detect") = false,
                  "Fits a surface ('plane' or 'quadratic') to control points: xy an (n, 2) array "
                  "of x, y in crs (longitude, latitude in degrees for a geodetic system), "
                  "ellipsoidal and local their heights h and H, each of shape (n,). detect drops "
                  "gross errors (True or '2sigma', or 'snooping'). Raises qageocvt.Error when "
                  "the points do not determine the surface.")
      .def("__repr__", &describe)
      .def(
          "__eq__",
          [](const HeightSurfaceParameters& a, const HeightSurfaceParameters& b) {
            // Compares the two states with Python's == on tuples, so the record counts as well as
            // the numbers, while the name does not. With is_operator, an operand of another type
            // yields NotImplemented instead of a TypeError.
            return state(a).equal(state(b));
          },
          py::is_operator())
      .def(py::pickle(&state, &fromState));
}

}  // namespace qageocvt::python
