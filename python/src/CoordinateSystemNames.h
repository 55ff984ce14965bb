// The Python names of the ellipsoid and projection codes, both ways.
#pragma once

#include <string>

#include <pybind11/pybind11.h>

namespace qageocvt::python {

// 'WGS84', 'Beijing54', 'Xian1980', 'China2000', 'UserDefine'; other codes as
// 'UserDefine(<code>)', since they keep the caller's axes as 4 does.
std::string ellipsoidName(int code);
// 'geodetic', 'transverse_mercator', 'gauss_kruger', 'utm', 'lambert',
// 'geocentric'; other codes as 'transverse_mercator(<code>)'.
std::string projectionName(int code);

// A code from an int or a name (case and '_', '-', '\'', ' ' ignored); raises
// ValueError for an unknown name.
int ellipsoidCode(const pybind11::object& value);
int projectionCode(const pybind11::object& value);

}  // namespace qageocvt::python
