/*
 * Turns NumPy arrays into a base pointer and one byte stride each. Inputs come first: coordinate
 * uses a float64 array where it lies when singleStride finds a stride for it, and copies it
 * otherwise. outputCoordinates then makes new outputs or checks the caller's against the shape and
 * against the memory of those inputs. Each result holds its array beside the pointer, which keeps
 * the memory alive.
 */
#include "StridedArrays.h"

#include <string>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

namespace py = pybind11;

namespace qageocvt::python {

std::optional<std::size_t> singleStride(const py::array& a) {
  // With one element or none no step is taken, so the value is free; past this line some dimension
  // is longer than 1, so stride is set when dereferenced below.
  if (a.size() <= 1) return sizeof(double);
  std::optional<py::ssize_t> stride;
  py::ssize_t inner = 1;  // elements in the dimensions after k
  // A (2, 3) table with byte strides (24, 8) gives 8 from the last dimension, then 24 = 8 * 3
  // holds. Its Fortran-ordered form has (8, 16): 8 is not 16 * 3, so no single stride exists.
  for (py::ssize_t k = a.ndim() - 1; k >= 0; --k) {
    if (a.shape(k) == 1) continue;
    if (!stride) {
      stride = a.strides(k);
    } else if (a.strides(k) != *stride * inner) {
      return std::nullopt;
    }
    inner *= a.shape(k);
  }
  return *stride >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(*stride))
                      : std::nullopt;
}

Coordinate coordinate(py::array a) {
  if (py::array_t<double>::check_(a) && a.attr("flags").attr("aligned").cast<bool>()) {
    if (const std::optional<std::size_t> stride = singleStride(a))
      return {a, static_cast<const double*>(a.data()), *stride};
  }
  // Reassigning a makes the returned Coordinate own the copy its pointer refers to.
  a = py::module_::import("numpy").attr("ascontiguousarray")(a, py::arg("dtype") = "float64");
  return {a, static_cast<const double*>(a.data()), sizeof(double)};
}

namespace {

std::string outName(std::size_t k) {
  return "out[" + std::to_string(k) + "]";
}

OutputCoordinate given(const py::handle& value, std::size_t k,
                       const std::vector<py::ssize_t>& shape) {
  if (!py::isinstance<py::array>(value))
    throw py::type_error(outName(k) + " must be a NumPy array");
  const auto a = py::reinterpret_borrow<py::array>(value);
  const py::object flags = a.attr("flags");
  if (!py::array_t<double>::check_(a) || !a.dtype().attr("isnative").cast<bool>())
    throw py::type_error(outName(k) + " must be a native float64 array, not " +
                         py::str(a.dtype()).cast<std::string>());
  if (!flags.attr("writeable").cast<bool>() || !flags.attr("aligned").cast<bool>())
    throw py::value_error(outName(k) + " must be writable and aligned");
  if (std::vector<py::ssize_t>(a.shape(), a.shape() + a.ndim()) != shape)
    throw py::value_error(outName(k) + " has the shape " +
                          py::str(a.attr("shape")).cast<std::string>() + ", not the points' " +
                          py::str(py::cast(shape)).cast<std::string>());
  const std::optional<std::size_t> stride = singleStride(a);
  // A zero stride would send every element to one address, which suits a broadcast input but would
  // lose output values.
  if (!stride || (*stride == 0 && a.size() > 1))
    throw py::value_error(outName(k) +
                          " must reach its elements with one stride (a contiguous array or a "
                          "strided view, such as a column of a C-ordered table)");
  // The dtype is already known to be float64, so this borrows the caller's array without a copy
  // and writes reach it.
  auto out = py::reinterpret_borrow<py::array_t<double>>(a);
  return {out, out.mutable_data(), *stride};
}

// shares_memory solves the overlap exactly, so two columns of one table, interleaved but without a
// common element, count as separate.
bool sharesMemory(const py::array& a, const py::array& b) {
  return py::module_::import("numpy").attr("shares_memory")(a, b).cast<bool>();
}

}  // namespace

std::vector<OutputCoordinate> outputCoordinates(const py::object& out,
                                                const std::vector<py::ssize_t>& shape,
                                                const std::vector<Coordinate>& inputs) {
  std::vector<OutputCoordinate> outputs;
  if (out.is_none()) {
    for (std::size_t k = 0; k < inputs.size(); ++k) {
      py::array_t<double> a(shape);
      outputs.push_back({a, a.mutable_data(), sizeof(double)});
    }
    return outputs;
  }
  if (!py::isinstance<py::tuple>(out) && !py::isinstance<py::list>(out))
    throw py::type_error("out must be a tuple of arrays, (x, y) or (x, y, z) as the input");
  const auto arrays = py::reinterpret_borrow<py::sequence>(out);
  if (arrays.size() != inputs.size())
    throw py::value_error("out must hold " + std::to_string(inputs.size()) +
                          " arrays, one per input coordinate, not " +
                          std::to_string(arrays.size()));
  for (std::size_t k = 0; k < inputs.size(); ++k) outputs.push_back(given(arrays[k], k, shape));
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    for (std::size_t j = 0; j < k; ++j)
      if (sharesMemory(outputs[k].array, outputs[j].array))
        throw py::value_error(outName(j) + " and " + outName(k) + " share memory");
    // An input that coordinate copied is compared by its copy, so an output may overlap the
    // original: its values have been read already.
    for (std::size_t j = 0; j < inputs.size(); ++j) {
      const bool itsOwnInput =
          j == k &&
          static_cast<const void*>(outputs[k].data) == static_cast<const void*>(inputs[j].data) &&
          outputs[k].stride == inputs[j].stride;
      if (!itsOwnInput && sharesMemory(outputs[k].array, inputs[j].array))
        throw py::value_error(outName(k) +
                              " shares memory with an input other than its own coordinate's "
                              "array itself");
    }
  }
  return outputs;
}

}  // namespace qageocvt::python
