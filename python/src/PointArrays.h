// Tables of points from any array-like: (n, columns) float64, C-ordered copies.
#pragma once

#include <vector>

#include <pybind11/numpy.h>
#include <qageocvt/QaPar7Cvt.h>

namespace qageocvt::python {

using Table = pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;

// The value as an (n, columns) array; ValueError naming it when it has another shape.
Table table(const pybind11::object& value, pybind11::ssize_t columns, const char* name);

// An (n, 3) array as points.
std::vector<tagDPT3D> pointRows(const pybind11::object& value, const char* name);

}  // namespace qageocvt::python
