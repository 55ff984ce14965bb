/*
 * Turns array-likes from Python into checked float64 tables and points, naming the argument when
 * its shape is wrong.
 */
#include "PointArrays.h"

#include <string>

#include "Bindings.h"

namespace py = pybind11;

namespace qageocvt::python {

Table table(const py::object& value, py::ssize_t columns, const char* name) {
  const Table t = converted<Table>(value);
  // ndim comes before shape(1), which needs a second dimension; a failed conversion, null or
  // one-dimensional, is refused here too.
  if (!t || t.ndim() != 2 || t.shape(1) != columns) {
    throw LibraryError(std::string(name) + " must be an array of shape (n, " +
                       std::to_string(columns) + ")");
  }
  return t;
}

std::vector<tagDPT3D> pointRows(const py::object& value, const char* name) {
  const Table t = table(value, 3, name);
  const auto v = t.unchecked<2>();
  std::vector<tagDPT3D> points(static_cast<std::size_t>(t.shape(0)));
  for (py::ssize_t i = 0; i < t.shape(0); ++i) points[i] = {v(i, 0), v(i, 1), v(i, 2)};
  return points;
}

}  // namespace qageocvt::python
