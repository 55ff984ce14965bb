// qageocvt.SevenParameters: seven parameters (CQaPar7Cvt) with the record of the
// systems they were solved between, their parameter file, the control-point
// solution (calculatePar7) on NumPy arrays and pickling by value.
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
#include <qageocvt/QaPar7Cvt.h>

#include "Bindings.h"
#include "FitSolution.h"
#include "PointArrays.h"
#include "QuietListing.h"
#include "SystemRecordState.h"
#include "conversion/ParameterFileLoaders.h"
#include "datum/Par7Calculation.h"
#include "datum/Par7Refusal.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

using Values = std::array<double, 7>;
// Second argument of Set_Cvt_Par for the system solve falls back on when source or destination is
// absent.
constexpr int kGeocentric = 5;

// The order dx, dy, dz, rx, ry, rz, scale is shared: setValues, the names in describe, the indices
// of the properties and the pickled state rely on it, so a change here must reach them as well.
Values values(const CQaPar7Cvt& par7) {
  Values v{};
  par7.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  return v;
}

// All seven values are tested before the first is written, so a NaN or infinity throws and leaves
// par7 as it was. The constructor, set and unpickling come through here; solve and load fill par7
// by other routes.
void setValues(CQaPar7Cvt* par7, const Values& v) {
  for (const double x : v)
    if (!std::isfinite(x)) throw LibraryError("seven parameters must be finite numbers");
  par7->Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
}

Values values(const DatumParameters& p) {
  return values(p.par7);
}

py::object datumRecordState(const DatumParameters& p) {
  return recordState(p.record);
}

// The centre as Python sees it: ((X, Y, Z) of the centre, (Dx, Dy, Dz) about it).
using Triple = std::array<double, 3>;
using CentreState = std::pair<Triple, Triple>;

// Gives None without a centre, else two nested triples in the layout of CentreState, which
// centreFrom reads back. Equality compares this same form, so what is added to it changes
// comparison and pickles together.
py::object centreState(const DatumParameters& p) {
  if (!p.centre) return py::none();
  const tagDPT3D& c = p.centre->centre;
  const tagDPT3D& d = p.centre->shift;
  return py::make_tuple(py::make_tuple(c.x, c.y, c.z), py::make_tuple(d.x, d.y, d.z));
}

// The inverse of centreState: None becomes an empty optional, and ((1, 2, 3), (4, 5, 6)) gives the
// centre (1, 2, 3) with the shift (4, 5, 6). A state of another layout makes the cast throw.
std::optional<Par7Centre> centreFrom(const py::object& state) {
  if (state.is_none()) return std::nullopt;
  const auto [c, d] = state.cast<CentreState>();
  return Par7Centre{{c[0], c[1], c[2]}, {d[0], d[1], d[2]}};
}

// What solve gives back besides the parameters.
struct Solution {
  DatumParameters parameters;
  py::array_t<double> residuals;  // (n, 3), NaN for a point without a residual
  py::array_t<bool> used;         // in the final solution
  py::array_t<bool> dropped;      // left out by the gross-error rejection
  py::array_t<bool> unusable;     // a value not finite, or a position not converted
  double sigma0 = 0;
  py::array_t<double> standard_deviations;  // of Dx, Dy, Dz, Rx, Ry, Rz, Scale
  py::array_t<double> correlations;         // (7, 7), same order
  int redundancy = 0;                       // 3m - 7 over the m points used
  double condition = 0;
};

// Turns the Python arguments into the calculation's options. detect and snooping come from one
// rule: none leaves both false, snooping sets both, and another rule sets detect alone.
// exactReverse is fixed here and has no Python argument.
Par7CalculationOptions calculationOptions(const py::object& detect, bool planOnly,
                                          bool aboutCentre) {
  Par7CalculationOptions options;
  options.planOnly = planOnly;
  options.aboutCentre = aboutCentre;
  options.exactReverse = true;
  const FitRule rule = detectRule(detect);
  options.detect = rule != FitRule::none;
  options.snooping = rule == FitRule::snooping;
  return options;
}

// Pairs the rows of src and dst, runs calculatePar7 and copies its result into NumPy arrays.
// Everything is gathered in a local Solution, so a refusal on the way throws before Python
// receives a partly filled one.
Solution solve(const py::object& src, const py::object& dst, const py::object& detect,
               bool planOnly, const CQaGeoCvt* source, const CQaGeoCvt* destination,
               bool aboutCentre) {
  const std::vector<tagDPT3D> from = pointRows(src, "src");
  const std::vector<tagDPT3D> to = pointRows(dst, "dst");
  if (from.size() != to.size())
    throw LibraryError("src and dst hold " + std::to_string(from.size()) + " and " +
                       std::to_string(to.size()) + " points; they must hold the same");
  std::vector<Par7ControlPoint> points(from.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].id = std::to_string(i);
    points[i].source = from[i];
    points[i].destination = to[i];
  }
  // Takes the place of whichever system is null; each side is chosen on its own, so a given source
  // can be solved against geocentric destination coordinates.
  CQaGeoCvt geocentric;
  geocentric.Set_Cvt_Par(0, kGeocentric, 0, 0, 0, 0, 0, 0, 1, 0, nullptr);
  Solution s;
  Par7Calculation result;
  {
    // The inner block ends the object's life straight after the calculation, and its destructor
    // removes the sink even when calculatePar7 throws. Kept longer, it would swallow the listings
    // of later library calls in this function.
    const QuietListing quiet;
    result = calculatePar7(points, source ? *source : geocentric,
                           destination ? *destination : geocentric,
                           calculationOptions(detect, planOnly, aboutCentre), &s.parameters.par7);
  }
  // Built from the caller's pointers and not from the geocentric default, so a side left out
  // reaches solvedBetween as null.
  s.parameters.record = solvedBetween(source, destination);
  s.parameters.centre = result.centre;
  // The status has to be checked before the precision and the point results are read; the throw
  // discards the local Solution along with whatever the failed calculation left in its parameters.
  if (result.status != Par7CalculationStatus::solved)
    throw LibraryError("cannot solve the seven parameters from " + std::to_string(points.size()) +
                       " points: " + par7Refusal(result));
  const py::ssize_t n = static_cast<py::ssize_t>(points.size());
  s.residuals = py::array_t<double>({n, py::ssize_t{3}});
  s.used = py::array_t<bool>(n);
  s.dropped = py::array_t<bool>(n);
  s.unusable = py::array_t<bool>(n);
  auto r = s.residuals.mutable_unchecked<2>();
  auto used = s.used.mutable_unchecked<1>();
  auto dropped = s.dropped.mutable_unchecked<1>();
  auto unusable = s.unusable.mutable_unchecked<1>();
  for (py::ssize_t i = 0; i < n; ++i) {
    // Row i of the results belongs to row i of src and dst, which relies on result.points keeping
    // the input order and length.
    const Par7PointResult& p = result.points[i];
    const double nan = std::nan("");
    // NaN marks a missing residual and keeps the rows aligned with the input; zero would read as a
    // perfect fit.
    r(i, 0) = p.residual ? p.residual->x : nan;
    r(i, 1) = p.residual ? p.residual->y : nan;
    r(i, 2) = p.residual ? p.residual->z : nan;
    used(i) = p.use == Par7PointUse::used;
    dropped(i) = p.use == Par7PointUse::dropped;
    unusable(i) = p.use == Par7PointUse::unusable;
  }
  s.sigma0 = result.precision.sigma0;
  // No base object is passed, so pybind11 copies the seven values; result goes out of scope at the
  // return and the array must not point into it.
  s.standard_deviations = py::array_t<double>(7, result.precision.std);
  // Reads 49 doubles in a row from the first element, which needs correlation to be one contiguous
  // 7 by 7 block; correlation[i][j] becomes element (i, j).
  s.correlations =
      py::array_t<double>({py::ssize_t{7}, py::ssize_t{7}}, &result.precision.correlation[0][0]);
  s.redundancy = result.precision.redundancy;
  s.condition = result.condition;
  return s;
}

// Text for the repr of both classes, for example SevenParameters(dx=1.5, dy=0.0, and so on to
// scale=0.0). Python's own float repr is used because it reads back as the same double, which a
// stream's default six digits often would not. The centre is not part of the text.
std::string describe(const DatumParameters& parameters) {
  const Values v = values(parameters);
  const char* names[] = {"dx", "dy", "dz", "rx", "ry", "rz", "scale"};
  std::ostringstream out;
  out << "SevenParameters(";
  for (int i = 0; i < 7; ++i)
    out << (i ? ", " : "") << names[i] << "=" << py::repr(py::float_(v[i])).cast<std::string>();
  if (parameters.record)
    out << "; solved from " << parameters.record->describeSource() << " to "
        << parameters.record->describeDestination();
  out << ")";
  return out.str();
}

}  // namespace

// Registers both Python classes. SevenParameters is declared first and gets its methods last,
// because solve returns a SevenParameterSolution whose field is a SevenParameters: with both
// classes known by then, pybind11 writes their Python names into the signatures.
void bindSevenParameters(py::module_& m) {
  py::class_<DatumParameters> cls(
      m, "SevenParameters",
      "A seven-parameter similarity transformation between two geocentric systems "
      "(coordinate-frame rotation, small angles): shifts dx, dy, dz in metres, rotations rx, "
      "ry, rz in radians, scale as the difference from 1. Their formula takes the geocentric "
      "coordinates of the system they were solved to (solve's destination) to those of the "
      "system they were solved from (its source); when they know those systems (solved with "
      "both given, or loaded from a file that records them), a Transformer applies them in the "
      "direction its source and destination ask for.");

  py::class_<Solution>(m, "SevenParameterSolution",
                       "The result of SevenParameters.solve; arrays have one row per point.")
      .def_readonly("parameters", &Solution::parameters, "The solved SevenParameters.")
      .def_readonly("residuals", &Solution::residuals,
                    "Computed minus given destination coordinates, (n, 3); NaN where none.")
      .def_readonly("used", &Solution::used, "Points in the final solution.")
      .def_readonly("dropped", &Solution::dropped, "Points left out by the gross-error rejection.")
      .def_readonly("unusable", &Solution::unusable,
                    "Points with a value that is not finite or a position that does not convert.")
      .def_readonly("sigma0", &Solution::sigma0, "A-posteriori standard deviation of unit weight.")
      .def_readonly("standard_deviations", &Solution::standard_deviations,
                    "Of dx, dy, dz, rx, ry, rz, scale.")
      .def_readonly("correlations", &Solution::correlations,
                    "The parameters' correlation matrix, (7, 7) in the same order.")
      .def_readonly("redundancy", &Solution::redundancy, "3m - 7 over the m points used.")
      .def_readonly("condition", &Solution::condition,
                    "Condition number of the scaled normal matrix.")
      .def("__repr__", [](const Solution& s) {
        return "SevenParameterSolution(" + describe(s.parameters) + ", used " +
               std::to_string(py::int_(s.used.attr("sum")()).cast<long>()) + " of " +
               std::to_string(s.used.size()) +
               " points, sigma0=" + py::repr(py::float_(s.sigma0)).cast<std::string>() + ")";
      });

  cls.def(py::init(
              [](double dx, double dy, double dz, double rx, double ry, double rz, double scale) {
                auto parameters = std::make_unique<DatumParameters>();
                setValues(&parameters->par7, {dx, dy, dz, rx, ry, rz, scale});
                return parameters;
              }),
          py::arg("dx") = 0.0, py::arg("dy") = 0.0, py::arg("dz") = 0.0, py::arg("rx") = 0.0,
          py::arg("ry") = 0.0, py::arg("rz") = 0.0, py::arg("scale") = 0.0)
      .def(
          "set",
          [](DatumParameters& parameters, double dx, double dy, double dz, double rx, double ry,
             double rz, double scale) {
            // The values go first: when one is refused, the exception leaves the record and the
            // centre in place, still matching the old values.
            setValues(&parameters.par7, {dx, dy, dz, rx, ry, rz, scale});
            // Both describe the solve that gave the old values; kept, they would be saved, pickled
            // and compared as if they belonged to the new ones.
            parameters.record.reset();
            parameters.centre.reset();
          },
          py::arg("dx"), py::arg("dy"), py::arg("dz"), py::arg("rx"), py::arg("ry"), py::arg("rz"),
          py::arg("scale"),
          "Replaces all seven parameters (and forgets the systems and the centre they were "
          "solved with).")
      .def_property_readonly(
          "parameters", [](const DatumParameters& p) { return py::tuple(py::cast(values(p))); },
          "(dx, dy, dz, rx, ry, rz, scale)")
      .def_property_readonly("dx", [](const DatumParameters& p) { return values(p)[0]; })
      .def_property_readonly("dy", [](const DatumParameters& p) { return values(p)[1]; })
      .def_property_readonly("dz", [](const DatumParameters& p) { return values(p)[2]; })
      .def_property_readonly("rx", [](const DatumParameters& p) { return values(p)[3]; })
      .def_property_readonly("ry", [](const DatumParameters& p) { return values(p)[4]; })
      .def_property_readonly("rz", [](const DatumParameters& p) { return values(p)[5]; })
      .def_property_readonly("scale", [](const DatumParameters& p) { return values(p)[6]; })
      .def_static(
          "load",
          [](const std::filesystem::path& path) {
            // Checked first so that a missing or unreachable file raises the matching OSError; a
            // failure the loader reports becomes a LibraryError with the loader's message.
            requireFile(path.string());
            auto parameters = std::make_unique<DatumParameters>();
            std::string error;
            if (!loadDatumParameters(path.string(), parameters.get(), &error))
              throw LibraryError(error);
            parameters->name.clear();  // the object stands for itself, not for the file
            return parameters;
          },
          py::arg("path"),
          "Reads a seven-parameter file ([Param7Inf], or the older binary layout) with its "
          "record of the systems they were solved between, if it has one.")
      .def(
          "save",
          [](const DatumParameters& parameters, const std::filesystem::path& path) {
            // A path over kMaxPathBytes never reaches savePar7File, as the test before it
            // short-circuits, and both cases give the same error. A missing record or centre goes
            // on as a null pointer.
            const std::string p = path.string();
            if (p.size() > kMaxPathBytes ||
                !savePar7File(p, values(parameters),
                              parameters.record ? &*parameters.record : nullptr,
                              parameters.centre ? &*parameters.centre : nullptr))
              throw LibraryError("cannot write the seven parameters into " + p);
          },
          py::arg("path"),
          "Writes the [Param7Inf] section, and the [Param7Systems] record of the systems they "
          "were solved between when they know them; other sections of an existing file are "
          "kept.")
      .def_property_readonly(
          "solved_between", &datumRecordState,
          "(source name, source CoordinateSystem, destination name, destination "
          "CoordinateSystem) of the solve that found them, or None when unknown.")
      .def_static("solve", &solve, py::arg("src"), py::arg("dst"), py::kw_only(),
                  py::arg("detect") = false, py::arg("plan_only") = false,
                  py::arg("source") = nullptr, py::arg("destination") = nullptr,
                  py::arg("centre") = false,
                  "Solves seven parameters between the source and destination systems from "
                  "control points (their formula takes the destination's geocentric "
                  "coordinates to the source's): src and dst are (n, 3) arrays of x, y, z in "
                  "the source and destination systems (geocentric X, Y, Z when the systems are "
                  "not given; the parameters then know no systems). detect drops gross errors "
                  "(True or '2sigma': the "
                  "2-sigma rule; 'snooping': data snooping). plan_only uses the source heights "
                  "as destination heights. centre also takes the shifts about the centroid of "
                  "the points used (Molodensky-Badekas, see centre), and standard_deviations and "
                  "correlations are then those of the centred shifts. Raises qageocvt.Error "
                  "when the points do not determine the parameters.")
      .def_property_readonly(
          "centre", &centreState,
          "((X, Y, Z), (dx, dy, dz)): the centre C, geocentric metres of the system the formula "
          "takes (solve's destination), and the shifts about it, X' = C + d + (1 + scale) R "
          "(X - C), the same transformation as the parameters; None when solved without "
          "centre=True. save writes it into [Param7Centre].")
      .def("__repr__", &describe)
      .def(
          "__eq__",
          [](const DatumParameters& a, const DatumParameters& b) {
            // Exact comparison without a tolerance: parameters that differ in the last bit are
            // unequal, as are equal values with different records or centres. The name is not
            // compared.
            return values(a) == values(b) && datumRecordState(a).equal(datumRecordState(b)) &&
                   centreState(a).equal(centreState(b));
          },
          py::is_operator())
      .def(py::pickle(
          [](const DatumParameters& p) {
            // The order of the three fields is the pickle format that the second function reads by
            // position, so new fields belong at the end.
            return py::make_tuple(values(p), datumRecordState(p), centreState(p));
          },
          [](const py::tuple& state) {
            // Two fields: pickled before parameters knew a centre.
            if (state.size() != 2 && state.size() != 3)
              throw LibraryError("not a SevenParameters state: (values, record, centre)");
            DatumParameters parameters;
            setValues(&parameters.par7, state[0].cast<Values>());
            parameters.record = recordFrom(state[1]);
            // Reading state[2] of a two-field state would raise an IndexError, so the centre is
            // then left as constructed.
            if (state.size() == 3) parameters.centre = centreFrom(state[2]);
            return parameters;
          }));
}

}  // namespace qageocvt::python
