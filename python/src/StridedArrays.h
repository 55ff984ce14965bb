// NumPy arrays as the library's strided coordinate arrays: inputs read where
// they lie when they are float64 with one stride, outputs written into arrays
// the caller passes (out=) so that a loop over batches reuses warm pages.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <pybind11/numpy.h>

namespace qageocvt::python {

// One coordinate of the points: the array read and, for the library, its
// float64 values as a base pointer and one stride over the flattened C order.
struct Coordinate {
  pybind11::array array;
  const double* data = nullptr;
  std::size_t stride = 0;
};

// The array's byte stride over its flattened C order, when one non-negative
// stride reaches every element (contiguous, a strided 1-d view, a broadcast
// scalar).
std::optional<std::size_t> singleStride(const pybind11::array& a);

// The values of a real array for the library: read in place when float64,
// aligned and of one stride, else copied into a C-ordered float64 array.
Coordinate coordinate(pybind11::array a);

// One output coordinate: the array written and its byte stride.
struct OutputCoordinate {
  pybind11::array_t<double> array;
  double* data = nullptr;
  std::size_t stride = 0;
};

// Fresh C-ordered outputs of the shape, one per coordinate, when out is None.
// Otherwise out must be a tuple or list of that many writable, aligned float64
// arrays of exactly the shape, each of one stride that reaches distinct
// elements; none may share memory with another output or with an input, except
// that an output may be its own coordinate's input array itself (the same
// first element and stride: the conversion then runs in place). ValueError or
// TypeError naming the fault otherwise.
std::vector<OutputCoordinate> outputCoordinates(const pybind11::object& out,
                                                const std::vector<pybind11::ssize_t>& shape,
                                                const std::vector<Coordinate>& inputs);

}  // namespace qageocvt::python
