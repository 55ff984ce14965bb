// The pieces of the Python extension _qageocvt: each binds one class of the
// library; the module definition calls them in order.
#pragma once

#include <stdexcept>
#include <string>

#include <pybind11/pybind11.h>

namespace qageocvt::python {

// A file or value the library refuses (a file it cannot read, a parameter out
// of its range, points it cannot solve from); it reaches Python as
// qageocvt.Error, a ValueError, with the library's words.
class LibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The library takes paths of at most this many bytes.
inline constexpr std::size_t kMaxPathBytes = 255;

void bindCoordinateSystem(pybind11::module_& m);
// CoordinateSystem's registry side: from_user_input, from_epsg, to_wkt,
// to_proj4, to_epsg (after bindCoordinateSystem).
void bindCoordinateSystemRegistry(pybind11::module_& m);
void bindSevenParameters(pybind11::module_& m);
void bindPlaneParameters(pybind11::module_& m);
void bindHeightSurface(pybind11::module_& m);
void bindHeightGrid(pybind11::module_& m);
void bindTransformer(pybind11::module_& m);

// A CoordinateSystem (a copy), an EPSG code as an int, or a str or path that
// names a system any way the registry reads (.gcd, "EPSG:4547", PROJ string,
// WKT, PROJJSON, .prj); LibraryError with the reason otherwise.
pybind11::object coordinateSystemFromUserInput(const pybind11::object& value);

// The text an EPSG code (int), str or path names a system by; TypeError for
// anything else, FileNotFoundError (see requireFile) for a path, or a str that
// is a file's name by its form, that leads to nothing.
std::string systemText(const pybind11::object& value);

// Raises the OSError of the path that cannot be reached (FileNotFoundError for
// one that does not exist) before a loader refuses it in its own words.
void requireFile(const std::string& path);

}  // namespace qageocvt::python
