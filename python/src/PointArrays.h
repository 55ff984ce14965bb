// Tables of points from any array-like: (n, columns) float64, C-ordered copies.
#pragma once

#include <vector>

#include <pybind11/numpy.h>
#include <qageocvt/QaPar7Cvt.h>

namespace qageocvt::python {

using Table = pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;

// The value as a C-ordered array of A's type, converted by NumPy; empty (of
// another shape than any the callers take) when it cannot be, except that
// running out of memory on the way raises MemoryError (array_t's own
// conversion clears that error and leaves a TypeError or ValueError).
template <typename A>
A converted(const pybind11::object& value) {
  try {
    return A::ensure(pybind11::module_::import("numpy").attr("ascontiguousarray")(
        value, pybind11::dtype::of<typename A::value_type>()));
  } catch (pybind11::error_already_set& e) {
    if (e.matches(PyExc_MemoryError)) throw;
    return A();
  }
}

// The value as an (n, columns) array; ValueError naming it when it has another shape.
Table table(const pybind11::object& value, pybind11::ssize_t columns, const char* name);

// An (n, 3) array as points.
std::vector<tagDPT3D> pointRows(const pybind11::object& value, const char* name);

}  // namespace qageocvt::python
