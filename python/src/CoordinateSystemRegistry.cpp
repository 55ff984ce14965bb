// qageocvt.CoordinateSystem named the field's ways (in pyproj's manner): from an
// EPSG code, a PROJ string, WKT, PROJJSON or a .prj through the registry layer,
// and written back as WKT, a PROJ string or an EPSG code. A CoordinateSystem is
// the library's parameter set: its datum is its ellipsoid code's (see
// registry/SystemToProj.h), and longitude, latitude and easting, northing come
// in that order whatever a definition declares (pyproj's always_xy=True).
#include <optional>
#include <string>

#include <pybind11/stl.h>
#include <qageocvt/QaGeoCvt.h>

#include "Bindings.h"
#include "registry/SystemInput.h"
#include "registry/SystemToProj.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

// Turns an empty result into a LibraryError carrying the registry's reason, so the to_... methods
// can use the description without testing it.
RegistryDescription described(const CQaGeoCvt& cvt) {
  std::string error;
  std::optional<RegistryDescription> description = describeInRegistry(cvt, "", &error);
  if (!description) throw LibraryError(error);
  // Without std::move the description would be copied, since *description is not a local variable
  // the compiler moves by itself.
  return std::move(*description);
}

}  // namespace

std::string systemText(const py::object& value) {
  // In Python bool is a subclass of int; without the second test True would become "EPSG:1". As it
  // is, a bool falls through to the TypeError.
  if (py::isinstance<py::int_>(value) && !py::isinstance<py::bool_>(value))
    return "EPSG:" + std::to_string(value.cast<long long>());
  const bool isPath = !py::isinstance<py::str>(value) && py::hasattr(value, "__fspath__");
  if (py::isinstance<py::str>(value) || isPath) {
    // os.fspath returns a str unchanged and asks a path object for its text.
    std::string text = py::module_::import("os").attr("fspath")(value).cast<std::string>();
    // A path object must lead to a file. A str is checked only if it has the form of a file name,
    // so codes and definitions go on to the registry.
    if (isPath || looksLikePath(text)) requireFile(text);
    return text;
  }
  throw py::type_error(
      "a coordinate system is a CoordinateSystem, an EPSG code (int), or a str or path: a "
      ".gcd or .prj file, 'EPSG:4547', a PROJ string, WKT or PROJJSON");
}

py::object coordinateSystemFromUserInput(const py::object& value) {
  // Returns a copy, so a later save() on one object does not change the path the other reports.
  if (py::isinstance<CQaGeoCvt>(value)) return py::cast(CQaGeoCvt(value.cast<const CQaGeoCvt&>()));
  CQaGeoCvt cvt;
  std::string error;
  // cvt becomes a Python object only after loading succeeded.
  if (!loadSystem(systemText(value), &cvt, &error)) throw LibraryError(error);
  return py::cast(std::move(cvt));
}

void bindCoordinateSystemRegistry(py::module_& m) {
  // Borrows the class already in the module and adds methods to it; registering CQaGeoCvt a second
  // time would fail.
  auto cls = py::reinterpret_borrow<py::class_<CQaGeoCvt>>(m.attr("CoordinateSystem"));
  cls.def_static("from_user_input", &coordinateSystemFromUserInput, py::arg("value"),
                 "A system from a CoordinateSystem, an EPSG code (int), or a str or path: a "
                 ".gcd or .prj file, 'EPSG:4547' (any case), a PROJ string, WKT1, WKT2, ESRI "
                 "WKT or PROJJSON. What the library cannot convert exactly (Mercator, feet, "
                 "another prime meridian, compound systems, ...) raises qageocvt.Error with "
                 "the reason. x, y are always longitude, latitude or easting, northing.")
      .def_static(
          "from_epsg", [](int code) { return coordinateSystemFromUserInput(py::int_(code)); },
          py::arg("code"), "The registered system EPSG:code (see from_user_input).")
      .def(
          "to_wkt",
          [](const CQaGeoCvt& cvt, const std::string& version) {
            // Runs before the version is looked at, so a system that cannot be described raises
            // that reason even if the version is unknown too.
            const RegistryDescription d = described(cvt);
            if (version == "WKT2_2019") return d.wkt2;
            if (version == "WKT1_ESRI") {
              // An empty text marks a missing ESRI form and is reported rather than returned.
              if (d.esriWkt.empty()) throw LibraryError(d.name + " has no ESRI WKT form");
              return d.esriWkt;
            }
            throw LibraryError("version must be 'WKT2_2019' or 'WKT1_ESRI'");
          },
          py::arg("version") = "WKT2_2019",
          "The system as WKT: 'WKT2_2019' or 'WKT1_ESRI' (a shapefile's .prj). The registered "
          "definition when one is identical; the datum is the ellipsoid code's.")
      .def(
          "to_proj4", [](const CQaGeoCvt& cvt) { return described(cvt).projString; },
          "The system as a PROJ string (+type=crs).")
      .def(
          "to_epsg",
          [](const CQaGeoCvt& cvt) -> std::optional<int> {
            const std::string code = described(cvt).code;
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. A code without that prefix gives None.
            if (code.rfind("EPSG:", 0) != 0) return std::nullopt;
            // Skips the five characters of "EPSG:", so "EPSG:4547" gives 4547.
            return std::stoi(code.substr(5));
          },
          "The code of the registered EPSG system identical to this one (the same datum, as "
          "the ellipsoid code stands for, and the same parameter set), or None.");
}

}  // namespace qageocvt::python
