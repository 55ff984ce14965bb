// qageocvt.PlaneParameters: four parameters in the plane (PlaneSimilarity) with
// the record of the projected systems they were solved between, their file,
// the solution from control points (calculatePlane) on NumPy arrays and
// pickling by value.
#include <array>
#include <cmath>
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
#include "conversion/PlaneConversion.h"
#include "datum/PlaneCalculation.h"
#include "datum/PlaneFile.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

using Values = std::array<double, kPlaneParameterCount>;
using PlaneSolution = FitSolution<PlaneParameters>;

// Shared by the constructor and unpickling, so neither lets NaN or infinity into the parameters.
// One bad value among the four refuses them all.
PlaneSimilarity similarityOf(const Values& values) {
  for (const double v : values)
    if (!std::isfinite(v)) throw LibraryError("plane parameters must be finite numbers");
  return PlaneSimilarity::of(values);
}

// A null system passes, because the systems are optional in solve; only one that is given has to
// be projected.
void requireProjected(const CQaGeoCvt* system, const char* name) {
  if (system && !isProjectedSystem(*system))
    throw LibraryError(std::string(name) +
                       " is not a projected system: four plane parameters relate eastings and "
                       "northings");
}

// Row i of src and row i of dst are the same point in two systems. The systems themselves do not
// enter the calculation; they are checked first and then kept in the record.
PlaneSolution solve(const py::object& src, const py::object& dst, const py::object& detect,
                    const CQaGeoCvt* source, const CQaGeoCvt* destination) {
  requireProjected(source, "source");
  requireProjected(destination, "destination");
  const Table from = table(src, 2, "src"), to = table(dst, 2, "dst");
  // Checked before the loop, which sizes itself by src alone and reads both tables without bounds
  // checks.
  if (from.shape(0) != to.shape(0))
    throw LibraryError("src and dst hold " + std::to_string(from.shape(0)) + " and " +
                       std::to_string(to.shape(0)) + " points; they must hold the same");
  const auto f = from.unchecked<2>(), t = to.unchecked<2>();
  std::vector<Par7ControlPoint> points(static_cast<std::size_t>(from.shape(0)));
  for (std::size_t i = 0; i < points.size(); ++i) {
    const auto row = static_cast<py::ssize_t>(i);
    points[i].id = std::to_string(i);
    // The control point type has three coordinates while the tables hold two, so the third is set
    // to zero on both sides.
    points[i].source = {f(row, 0), f(row, 1), 0};
    points[i].destination = {t(row, 0), t(row, 1), 0};
  }
  PlaneCalculationOptions options;
  options.rule = detectRule(detect);
  const PlaneCalculation result = calculatePlane(points, options);
  // Everything below reads the result as that of a solved fit, so a refusal has to leave the
  // function here, with the smallest number of points named for the message.
  if (result.status != FitStatus::solved)
    throw LibraryError(
        "cannot solve the plane parameters from " + std::to_string(points.size()) + " points: " +
        fitRefusal(result.status, kMinPlanePoints, result.condition, result.afterRejection));
  // The figures get two residual columns, easting and northing. The record is made from the two
  // pointers, either of which may be null.
  PlaneSolution s{PlaneParameters{result.parameters, solvedBetween(source, destination), "", ""},
                  FitFigures(points.size(), 2, options.rule, result.precision, result.condition)};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const PlanePointResult& point = result.points[i];
    // The span covers the residual's values in place, one per column; a point without a residual
    // passes an empty span and gets NaN in both columns.
    s.figures.setPoint(
        i, point.use,
        point.residual ? std::span<const double>(*point.residual) : std::span<const double>());
  }
  return s;
}

std::string describe(const PlaneParameters& p) {
  const Values v = p.similarity.values();
  // Must follow the order of similarity.values() and have one name per value, since the loop runs
  // over the values and indexes this table.
  const char* names[] = {"dx", "dy", "rotation", "scale"};
  std::ostringstream out;
  out << "PlaneParameters(";
  // The separator is left out before the first value. With dx = 1.5 and the rest zero the text
  // reads PlaneParameters(dx=1.5, dy=0.0, rotation=0.0, scale=0.0).
  for (std::size_t i = 0; i < v.size(); ++i)
    out << (i ? ", " : "") << names[i] << "=" << py::repr(py::float_(v[i])).cast<std::string>();
  if (p.record)
    out << "; solved from " << p.record->describeSource() << " to "
        << p.record->describeDestination();
  out << ")";
  return out.str();
}

// Two fields, the four values and the record, used for pickling and for comparison. The name is
// not among them, so it is lost in a pickle and ignored by equality.
py::tuple state(const PlaneParameters& p) {
  return py::make_tuple(p.similarity.values(), recordState(p.record));
}

}  // namespace

void bindPlaneParameters(py::module_& m) {
  py::class_<PlaneParameters> cls(
      m, "PlaneParameters",
      "Four parameters in the plane between the easting and northing of two projected systems: "
      "x' = dx + (1 + scale)(x cos(rotation) - y sin(rotation)), y' = dy + (1 + scale)(x "
      "sin(rotation) + y cos(rotation)); dx, dy in metres, rotation in radians anticlockwise, "
      "scale as the difference from 1. The formula takes the solve's source to its destination; "
      "when they know those systems (solved with both given, or loaded from a file that records "
      "them), a Transformer applies them in the direction its source and destination ask for.");
  // Comes after the class_ declaration above, so that the type of the solution's parameters
  // property is already registered; the methods of that class can still be added afterwards.
  bindFitSolution<PlaneParameters>(m, "PlaneSolution",
                                   "The result of PlaneParameters.solve; residuals are (n, 2): "
                                   "computed minus given destination easting and northing.");
  cls.def(py::init([](double dx, double dy, double rotation, double scale) {
            // The four zero defaults give the identity, and parameters made this way have no
            // record of systems. Scale is the difference from 1: with scale = 0.00001 and no shift
            // or rotation, x = 1000 and y = 0 become x' = 1000.01 and y' = 0.
            return PlaneParameters{similarityOf({dx, dy, rotation, scale}), std::nullopt, "", ""};
          }),
          py::arg("dx") = 0.0, py::arg("dy") = 0.0, py::arg("rotation") = 0.0,
          py::arg("scale") = 0.0)
      .def_property_readonly(
          "parameters",
          [](const PlaneParameters& p) { return py::tuple(py::cast(p.similarity.values())); },
          "(dx, dy, rotation, scale)")
      .def_property_readonly("dx", [](const PlaneParameters& p) { return p.similarity.dx; })
      .def_property_readonly("dy", [](const PlaneParameters& p) { return p.similarity.dy; })
      .def_property_readonly("rotation",
                             [](const PlaneParameters& p) { return p.similarity.rotation; })
      .def_property_readonly("scale", [](const PlaneParameters& p) { return p.similarity.scale; })
      .def_property_readonly(
          "solved_between", [](const PlaneParameters& p) { return recordState(p.record); },
          "(source name, source CoordinateSystem, destination name, destination "
          "CoordinateSystem) of the solve that found them, or None when unknown.")
      .def_static(
          "load",
          [](const std::filesystem::path& path) {
            requireFile(path.string());
            PlaneParameters p;
            std::string error;
            // The parameters and, where the file has one, the record are filled in by the loader;
            // if it fails, p is discarded and its message is raised.
            if (!loadPlaneFile(path.string(), &p, &error)) throw LibraryError(error);
            p.name.clear();  // the object stands for itself, not for the file
            return p;
          },
          py::arg("path"),
          "Reads a plane-parameter file ([Plane4Inf]) with its record of the systems they were "
          "solved between, if it has one.")
      .def(
          "save",
          [](const PlaneParameters& p, const std::filesystem::path& path) {
            const std::string file = path.string();
            // The length test runs first, so an overlong path never reaches the writer. A missing
            // record is passed as a null pointer.
            if (file.size() > kMaxPathBytes ||
                !savePlaneFile(file, p.similarity, p.record ? &*p.record : nullptr))
              throw LibraryError("cannot write the plane parameters into " + file);
          },
          py::arg("path"),
          "Writes the [Plane4Inf] section, and the [Plane4Systems] record when they know their "
          "systems; other sections of an existing file are kept.")
      .def_static("solve", &solve, py::arg("src"), py::arg("dst"), py::kw_only(),
                  py::arg("detect") = false, py::arg("source") = nullptr,
                  py::arg("destination") = nullptr,
                  "Solves four plane parameters from control points: src and dst are (n, 2) "
                  "arrays of easting, northing in the source and destination systems (projected "
                  "CoordinateSystems; without both, the parameters know no systems). detect "
                  "drops gross errors (True or '2sigma': the 2-sigma rule; 'snooping': data "
                  "snooping). Raises qageocvt.Error when the points do not determine them.")
      .def("__repr__", &describe)
      .def(
          "__eq__",
          [](const PlaneParameters& a, const PlaneParameters& b) {
            // Two sets are equal only if their values match exactly and their records do too, so
            // the same four numbers with and without known systems differ. There is no tolerance
            // for rounding.
            return state(a).equal(state(b));
          },
          py::is_operator())
      .def(py::pickle(&state, [](const py::tuple& s) {
        // The size check protects the two index accesses that follow, and the values pass through
        // similarityOf again, so a state with a value that is not finite is refused as in the
        // constructor.
        if (s.size() != 2) throw LibraryError("not a PlaneParameters state: (values, record)");
        return PlaneParameters{similarityOf(s[0].cast<Values>()), recordFrom(s[1]), "", ""};
      }));
}

}  // namespace qageocvt::python
