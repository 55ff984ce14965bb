/*
 * Turns the outcome of a least-squares fit into NumPy arrays and plain numbers that Python can
 * read and pickle. A solve maps its detect argument to a rule, constructs the figures with the
 * values that belong to the whole fit, then calls setPoint for every control point, because the
 * constructor allocates the per-point arrays without filling them. Pickling passes the fields
 * through a tuple whose order the writing and the reading side must share.
 */
#include "FitSolution.h"

#include <cmath>

#include "Bindings.h"

namespace py = pybind11;

namespace qageocvt::python {

FitRule detectRule(const py::object& detect) {
  if (py::isinstance<py::str>(detect)) {
    const std::string rule = detect.cast<std::string>();
    if (rule == "2sigma") return FitRule::twoSigma;
    if (rule == "snooping") return FitRule::snooping;
    throw LibraryError("detect must be False, True, '2sigma' or 'snooping'");
  }
  // A value that is not a string is taken by its truth: True gives the 2-sigma rule, False no
  // rule.
  return detect.cast<bool>() ? FitRule::twoSigma : FitRule::none;
}

namespace {

const char* ruleName(FitRule rule) {
  switch (rule) {
    case FitRule::twoSigma:
      return "2sigma";
    case FitRule::snooping:
      return "snooping";
    case FitRule::none:
      break;
  }
  return "none";
}

}  // namespace

FitFigures::FitFigures(std::size_t points, int columns, FitRule rule, const FitPrecision& precision,
                       double conditionNumber)
    : residuals({static_cast<py::ssize_t>(points), py::ssize_t{columns}}),
      used(static_cast<py::ssize_t>(points)),
      dropped(static_cast<py::ssize_t>(points)),
      unusable(static_cast<py::ssize_t>(points)),
      sigma0(precision.sigma0),
      redundancy(precision.redundancy),
      standardDeviations(static_cast<py::ssize_t>(precision.std.size()), precision.std.data()),
      correlations({static_cast<py::ssize_t>(precision.std.size()),
                    static_cast<py::ssize_t>(precision.std.size())}),
      condition(conditionNumber),
      detect(ruleName(rule)) {
  // The matrix is copied element by element into one contiguous array; its side is the number of
  // standard deviations, so both describe the same parameters.
  auto c = correlations.mutable_unchecked<2>();
  for (py::ssize_t i = 0; i < c.shape(0); ++i)
    for (py::ssize_t j = 0; j < c.shape(1); ++j) c(i, j) = precision.correlation[i][j];
}

void FitFigures::setPoint(std::size_t i, Par7PointUse use, std::span<const double> residual) {
  auto r = residuals.mutable_unchecked<2>();
  const auto row = static_cast<py::ssize_t>(i);
  // An empty residual puts NaN into every column; otherwise the span must hold at least one value
  // per column, since nothing checks its length here.
  for (py::ssize_t k = 0; k < r.shape(1); ++k)
    r(row, k) = residual.empty() ? std::nan("") : residual[static_cast<std::size_t>(k)];
  // At most one of the three flags becomes true, as they are compared with different values of the
  // same use.
  used.mutable_at(row) = use == Par7PointUse::used;
  dropped.mutable_at(row) = use == Par7PointUse::dropped;
  unusable.mutable_at(row) = use == Par7PointUse::unusable;
}

py::tuple FitFigures::state() const {
  return py::make_tuple(residuals, used, dropped, unusable, sigma0, redundancy, standardDeviations,
                        correlations, condition, detect);
}

FitFigures FitFigures::fromState(const py::tuple& state) {
  // The indices below follow the order in state(); a field added there needs its index here and a
  // new count.
  if (state.size() != 10) throw LibraryError("not the state of a fit's figures (ten fields)");
  FitFigures f;
  f.residuals = state[0].cast<py::array_t<double>>();
  f.used = state[1].cast<py::array_t<bool>>();
  f.dropped = state[2].cast<py::array_t<bool>>();
  f.unusable = state[3].cast<py::array_t<bool>>();
  f.sigma0 = state[4].cast<double>();
  f.redundancy = state[5].cast<int>();
  f.standardDeviations = state[6].cast<py::array_t<double>>();
  f.correlations = state[7].cast<py::array_t<double>>();
  f.condition = state[8].cast<double>();
  f.detect = state[9].cast<std::string>();
  return f;
}

std::string FitFigures::describe() const {
  // The sum is NumPy's, over booleans, so it counts the true entries; py::int_ turns the NumPy
  // scalar into a Python integer before the cast.
  return "used " + std::to_string(py::int_(used.attr("sum")()).cast<long>()) + " of " +
         std::to_string(used.size()) +
         " points, sigma0=" + py::repr(py::float_(sigma0)).cast<std::string>();
}

}  // namespace qageocvt::python
