// The extension module _qageocvt; the package qageocvt re-exports it.
#include "Bindings.h"
#include "platform/Version.h"

namespace py = pybind11;

PYBIND11_MODULE(_qageocvt, m) {
  m.doc() =
      "QaGeoCvt64 coordinate conversion: coordinate systems, seven-parameter datum "
      "transformations, four plane parameters, height-anomaly surfaces, height-correction "
      "grids and a batch transformer on NumPy arrays.";
  m.attr("__version__") = qageocvt::kVersion;
  // Derived from ValueError, so callers can catch either; every LibraryError thrown in the
  // bindings arrives in Python as this class.
  py::register_exception<qageocvt::python::LibraryError>(m, "Error", PyExc_ValueError);
  // pybind11 writes type names into a signature when the function is defined, so classes used as
  // arguments should be bound before the functions that take them.
  qageocvt::python::bindCoordinateSystem(m);
  qageocvt::python::bindCoordinateSystemRegistry(m);
  qageocvt::python::bindSevenParameters(m);
  qageocvt::python::bindPlaneParameters(m);
  qageocvt::python::bindHeightSurface(m);
  qageocvt::python::bindHeightGrid(m);
  qageocvt::python::bindTransformer(m);
}
