// What a fit from control points gives back beside its parameters, the same for
// the four plane parameters and the height-anomaly surface (and in the manner
// of SevenParameterSolution): residuals and use per point, sigma0, redundancy,
// the parameters' standard deviations and correlations, the condition number
// and the gross-error rule. Pickles by value.
#pragma once

#include <span>
#include <string>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "datum/LinearFit.h"
#include "datum/Par7Calculation.h"

namespace qageocvt::python {

// The detect argument of the solves: False, True or "2sigma" (the 2-sigma
// rule), "snooping"; LibraryError for anything else.
FitRule detectRule(const pybind11::object& detect);

struct FitFigures {
  pybind11::array_t<double> residuals;  // (n, columns), NaN for a point without one
  pybind11::array_t<bool> used;
  pybind11::array_t<bool> dropped;
  pybind11::array_t<bool> unusable;
  double sigma0 = 0;
  int redundancy = 0;
  pybind11::array_t<double> standardDeviations;
  pybind11::array_t<double> correlations;  // (u, u)
  double condition = 0;
  std::string detect;  // "none", "2sigma" or "snooping"

  FitFigures() = default;
  FitFigures(std::size_t points, int columns, FitRule rule, const FitPrecision& precision,
             double conditionNumber);
  // residual empty: the point has none.
  void setPoint(std::size_t i, Par7PointUse use, std::span<const double> residual);

  pybind11::tuple state() const;
  static FitFigures fromState(const pybind11::tuple& state);
  std::string describe() const;  // "used 5 of 6 points, sigma0=0.0012"
};

template <typename Parameters>
struct FitSolution {
  Parameters parameters;
  FitFigures figures;
};

template <typename Parameters>
void bindFitSolution(pybind11::module_& m, const char* name, const char* doc) {
  namespace py = pybind11;
  using Solution = FitSolution<Parameters>;
  py::class_<Solution>(m, name, doc)
      .def_property_readonly(
          "parameters", [](const Solution& s) { return s.parameters; }, "The solved parameters.")
      .def_property_readonly(
          "residuals", [](const Solution& s) { return s.figures.residuals; },
          "Computed minus given, one row per point; NaN where none.")
      .def_property_readonly(
          "used", [](const Solution& s) { return s.figures.used; }, "Points in the final solution.")
      .def_property_readonly(
          "dropped", [](const Solution& s) { return s.figures.dropped; },
          "Points left out by the gross-error rule.")
      .def_property_readonly(
          "unusable", [](const Solution& s) { return s.figures.unusable; },
          "Points with a value that is not finite.")
      .def_property_readonly(
          "sigma0", [](const Solution& s) { return s.figures.sigma0; },
          "A-posteriori standard deviation of unit weight, metres.")
      .def_property_readonly(
          "redundancy", [](const Solution& s) { return s.figures.redundancy; },
          "Observations of the points used less the unknowns.")
      .def_property_readonly(
          "standard_deviations", [](const Solution& s) { return s.figures.standardDeviations; },
          "Of the parameters, in the order of parameters.parameters.")
      .def_property_readonly(
          "correlations", [](const Solution& s) { return s.figures.correlations; },
          "Correlation matrix of the parameters.")
      .def_property_readonly(
          "condition", [](const Solution& s) { return s.figures.condition; },
          "Condition number of the scaled normal matrix.")
      .def_property_readonly(
          "detect", [](const Solution& s) { return s.figures.detect; },
          "The gross-error rule applied: 'none', '2sigma' or 'snooping'.")
      .def("__repr__",
           [name](const Solution& s) {
             return std::string(name) + "(" +
                    static_cast<std::string>(py::repr(py::cast(s.parameters))) + ", " +
                    s.figures.describe() + ")";
           })
      .def(py::pickle(
          [](const Solution& s) { return py::make_tuple(s.parameters, s.figures.state()); },
          [name](const py::tuple& state) {
            if (state.size() != 2 || !py::isinstance<Parameters>(state[0]) ||
                !py::isinstance<py::tuple>(state[1]))
              throw py::value_error(std::string("not a ") + name + " state");
            return Solution{py::cast<Parameters>(state[0]),
                            FitFigures::fromState(py::cast<py::tuple>(state[1]))};
          }));
}

}  // namespace qageocvt::python
