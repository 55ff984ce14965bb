// qageocvt.CoordinateSystem: CQaGeoCvt with its parameter set in keywords (angles
// in degrees, as the parameter file shows them), .gcd files and pickling by the
// eleven values of the parameter set.
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
#include <qageocvt/QaGeoCvt.h>

#include "Bindings.h"
#include "CoordinateSystemNames.h"
#include "conversion/ParameterFileLoaders.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/ParallelPacking.h"
#include "geocvt/ParameterSetCheck.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

// Radians per degree. Keyword angles are multiplied by it on the way into the library and divided
// by it on the way out, so a central meridian of 117 is stored as about 2.042; an angle read back
// can differ from the one given in its last digit.
constexpr double kDegree = 3.14159265358979323846 / 180;
// A projection code. kUserDefined has the same value but belongs to the ellipsoid codes, so
// neither may stand in for the other.
constexpr int kLambert = 4;
// Also the end of the tabled ellipsoids: codes 0 to 3 take their axes from the library's table,
// while 4 and every code outside that range need them from the caller.
constexpr int kUserDefined = 4;

// The parameter set read back, in the units of the keywords.
struct KeywordParameters {
  int ellipsoid = 0;
  int projection = 0;
  double semi_major_axis = 0;
  // Derived from the flattening for the Lambert kind and read back as stored for the others; with
  // flattening it is the other way round.
  double semi_minor_axis = 0;
  double flattening = 0;
  // Degrees, like central_meridian, whereas RawParameters carries both in radians.
  double origin_latitude = 0;
  double central_meridian = 0;
  double false_easting = 0;
  double false_northing = 0;
  std::optional<double> scale;                                  // not for the Lambert kind
  std::optional<std::pair<double, double>> standard_parallels;  // the Lambert kind only
  int elevation_id = 0;
  std::string height_adjustment;
};

// The eleven values of Set_Cvt_Par, the text last.
using RawParameters =
    std::tuple<int, int, double, double, double, double, double, double, double, int, std::string>;

// Equality, pickling, is_degrees and parameters() all work on this tuple. Its order must match the
// unpacking in setChecked() and parameters(): most neighbours are doubles, so two swapped values
// would still compile.
RawParameters rawParameters(const CQaGeoCvt& cvt) {
  const qageocvt::CoordinateSystemParameters p = parametersOf(cvt);
  return {p.ellipsoid,      p.projection,      p.semiMajorAxis,   p.semiMinorAxis,
          p.originLatitude, p.centralMeridian, p.falseEasting,    p.falseNorthing,
          p.scale,          p.elevationId,     p.heightAdjustment};
}

// Sets the eleven values after asking whether the library takes them as given.
void setChecked(CQaGeoCvt* cvt, const RawParameters& p) {
  const auto& [ellipsoid, projection, a, b, lat0, lon0, fe, fn, scale, elevationId, text] = p;
  // The checks come before setParameters(), so a refused set leaves *cvt as it was. The elevation
  // id is not among the values asked about.
  if (const auto problem =
          parameterSetProblem(ellipsoid, projection, a, b, lat0, lon0, fe, fn, scale))
    throw LibraryError(problem->key + ": " + problem->reason);
  // A text exactly as long as the capacity is refused too; the longest one accepted is one byte
  // shorter.
  if (text.size() >= CQaGeoCvt::kTextCapacity)
    throw LibraryError("height_adjustment: longer than 255 characters");
  // The list is positional, so it depends on the member order of CoordinateSystemParameters.
  setParameters(cvt, {ellipsoid, projection, a, b, lat0, lon0, fe, fn, scale, elevationId, text});
}

// Reads the stored tuple in keyword units. The slots named b and scale change their meaning with
// the projection, so neither can be interpreted before the projection is known.
KeywordParameters parameters(const CQaGeoCvt& cvt) {
  const auto [ellipsoid, projection, a, b, lat0, lon0, fe, fn, scale, elevationId, text] =
      rawParameters(cvt);
  KeywordParameters p;
  p.ellipsoid = ellipsoid;
  p.projection = projection;
  p.semi_major_axis = a;
  // For the Lambert kind b holds the flattening and scale both standard parallels. With a =
  // 6400000 and b = 0.005 the semi-minor axis becomes 6400000 * 0.995 = 6368000. Leaving p.scale
  // empty is what makes Python show None.
  if (projection == kLambert) {
    p.flattening = b;
    p.semi_minor_axis = a * (1 - b);
    p.standard_parallels = unpackParallels(scale);
  } else {
    p.semi_minor_axis = b;
    // The inverse of the branch above: a = 6400000 and b = 6368000 give 32000 / 6400000 = 0.005.
    p.flattening = (a - b) / a;
    p.scale = scale;
  }
  p.origin_latitude = lat0 / kDegree;
  p.central_meridian = lon0 / kDegree;
  p.false_easting = fe;
  p.false_northing = fn;
  p.elevation_id = elevationId;
  p.height_adjustment = text;
  return p;
}

// The axes for Set_Cvt_Par: a and b (the flattening for the Lambert kind).
std::pair<double, double> axes(int ellipsoid, int projection, std::optional<double> a,
                               std::optional<double> b, std::optional<double> f) {
  // Tests whether the keywords were given, not their values, so an explicit 0 counts. From here on
  // at most one of b and f is set, which the two returns rely on.
  if (b && f) throw LibraryError("give semi_minor_axis or flattening, not both");
  double tableA = 0, tableB = 0;
  const bool tabled = ellipsoid >= 0 && ellipsoid < kUserDefined;
  if (tabled) {
    // The Lambert kind only stores the code and keeps the axes it is given.
    if (projection != kLambert && (a || b || f))
      throw LibraryError("ellipsoid " + ellipsoidName(ellipsoid) +
                         " has fixed axes; give them with ellipsoid='UserDefine'");
    // Only the gaps are filled. A Lambert caller may have given a alone, or a flattening alone; in
    // the latter case b stays empty and the flattening defines the shape.
    CQaGeoCvt::GetEplsDefPar(ellipsoid, &tableA, &tableB, nullptr);
    if (!a) a = tableA;
    if (!b && !f) b = tableB;
  } else if (!a || !(b || f)) {
    // Here a and exactly one of b and f are required, since there is no table entry to complete
    // them from.
    throw LibraryError(
        "a user-defined ellipsoid needs semi_major_axis and semi_minor_axis or flattening");
  }
  // Exactly one of b and f is set by now, so the one dereferenced exists. With a = 6400000, b =
  // 6368000 is turned into 0.005 for the Lambert kind, and f = 0.005 into 6368000 for the others.
  if (projection == kLambert) return {*a, f ? *f : (*a - *b) / *a};
  return {*a, b ? *b : *a * (1 - *f)};
}

// Yields the value of the single scale slot: the packed parallels for the Lambert kind, a plain
// factor for the rest. A keyword of the wrong kind raises instead of being dropped silently.
double scaleValue(int projection, std::optional<double> scale,
                  std::optional<std::pair<double, double>> parallels) {
  if (projection == kLambert) {
    if (scale) throw LibraryError("a Lambert system takes standard_parallels, not scale");
    if (!parallels) throw LibraryError("a Lambert system needs standard_parallels=(p1, p2)");
    // Both parallels travel in one double, which parameters() takes apart again with
    // unpackParallels(). They are handed over as given, without the kDegree factor the other
    // angles get.
    return packParallelsAsWritten(parallels->first, parallels->second);
  }
  if (parallels) throw LibraryError("standard_parallels belong to the Lambert projection");
  // A value still 0 after the call means the projection leaves the factor to the caller.
  double fixed = 0;
  CQaGeoCvt::GetProjDefPar(projection, &fixed);
  // The comparison is exact. If the fixed factor is 0.9996, then scale=0.9996 or no scale at all
  // gives 0.9996, and scale=1.0 raises.
  if (fixed != 0) {
    if (scale && *scale != fixed)
      throw LibraryError(projectionName(projection) + " has the fixed scale factor " +
                         py::repr(py::float_(fixed)).cast<std::string>());
    return fixed;
  }
  return scale.value_or(1.0);
}

// Python's repr gives the shortest digits that read back as the same double. A stream's default
// six digits would turn 6378137 into 6.37814e+06.
std::string text(double value) {
  return py::repr(py::float_(value)).cast<std::string>();
}

// Shows a shortened form: elevation_id and height_adjustment are left out, so two systems that
// compare unequal can print the same.
std::string describe(const CQaGeoCvt& cvt) {
  const KeywordParameters p = parameters(cvt);
  std::ostringstream out;
  out << "CoordinateSystem(ellipsoid='" << ellipsoidName(p.ellipsoid) << "', projection='"
      << projectionName(p.projection) << "'";
  // Axes are printed where the ellipsoid name does not settle them: outside codes 0 to 3, and for
  // the Lambert kind, which keeps the axes it was given even under a tabled code.
  if (p.ellipsoid < 0 || p.ellipsoid >= kUserDefined || p.projection == kLambert)
    out << ", semi_major_axis=" << text(p.semi_major_axis) << ", flattening=" << text(p.flattening);
  // The geodetic (0) and geocentric (5) kinds have no map plane, so origin, false offsets and
  // scale are not shown for them.
  if (p.projection != 0 && p.projection != 5) {
    out << ", origin_latitude=" << text(p.origin_latitude)
        << ", central_meridian=" << text(p.central_meridian)
        << ", false_easting=" << text(p.false_easting)
        << ", false_northing=" << text(p.false_northing);
    // parameters() fills one of the two optionals, so the output has either a scale or the
    // parallels.
    if (p.scale) out << ", scale=" << text(*p.scale);
    if (p.standard_parallels)
      out << ", standard_parallels=(" << text(p.standard_parallels->first) << ", "
          << text(p.standard_parallels->second) << ")";
  }
  out << ")";
  return out.str();
}

}  // namespace

// Must run before bindCoordinateSystemRegistry(), which looks up the class made here.
// CoordinateSystemParameters is registered first so that pybind11 can name it in the signature of
// the parameters property.
void bindCoordinateSystem(py::module_& m) {
  py::class_<KeywordParameters>(
      m, "CoordinateSystemParameters",
      "The parameter set of a coordinate system; angles in degrees, lengths in metres.")
      .def_readonly(
          "ellipsoid", &KeywordParameters::ellipsoid,
          "Ellipsoid code: 0 WGS84, 1 Beijing54, 2 Xi'an1980, 3 China2000, 4 user-defined")
      .def_readonly("projection", &KeywordParameters::projection,
                    "Projection code: 0 geodetic, 1 transverse Mercator, 2 Gauss-Kruger, 3 UTM, "
                    "4 Lambert, 5 geocentric")
      .def_readonly("semi_major_axis", &KeywordParameters::semi_major_axis)
      .def_readonly("semi_minor_axis", &KeywordParameters::semi_minor_axis)
      .def_readonly("flattening", &KeywordParameters::flattening)
      .def_readonly("origin_latitude", &KeywordParameters::origin_latitude)
      .def_readonly("central_meridian", &KeywordParameters::central_meridian)
      .def_readonly("false_easting", &KeywordParameters::false_easting)
      .def_readonly("false_northing", &KeywordParameters::false_northing)
      .def_readonly("scale", &KeywordParameters::scale,
                    "Scale factor on the central meridian (None for the Lambert projection)")
      .def_readonly("standard_parallels", &KeywordParameters::standard_parallels,
                    "The Lambert projection's two standard parallels (None for the others)")
      .def_readonly("elevation_id", &KeywordParameters::elevation_id)
      .def_readonly("height_adjustment", &KeywordParameters::height_adjustment)
      .def("__repr__", [](const KeywordParameters& p) {
        std::ostringstream out;
        // The height adjustment goes through Python's repr, which quotes it and escapes quotes and
        // control characters inside it.
        out << "CoordinateSystemParameters(ellipsoid=" << p.ellipsoid
            << ", projection=" << p.projection << ", semi_major_axis=" << text(p.semi_major_axis)
            << ", semi_minor_axis=" << text(p.semi_minor_axis)
            << ", flattening=" << text(p.flattening)
            << ", origin_latitude=" << text(p.origin_latitude)
            << ", central_meridian=" << text(p.central_meridian)
            << ", false_easting=" << text(p.false_easting)
            << ", false_northing=" << text(p.false_northing)
            << ", scale=" << (p.scale ? text(*p.scale) : "None") << ", standard_parallels="
            << (p.standard_parallels ? "(" + text(p.standard_parallels->first) + ", " +
                                           text(p.standard_parallels->second) + ")"
                                     : "None")
            << ", elevation_id=" << p.elevation_id
            << ", height_adjustment=" << py::repr(py::str(p.height_adjustment)).cast<std::string>()
            << ")";
        return out.str();
      });

  py::class_<CQaGeoCvt>(m, "CoordinateSystem",
                        "A coordinate reference system: an ellipsoid and a map projection on it.")
      .def(py::init([](const py::object& ellipsoid, const py::object& projection,
                       std::optional<double> a, std::optional<double> b, std::optional<double> f,
                       double lat0, double lon0, double fe, double fn, std::optional<double> scale,
                       std::optional<std::pair<double, double>> parallels, int elevationId,
                       const std::string& heightAdjustment) {
             // Names are turned into codes first, because axes() and scaleValue() both branch on
             // them.
             const int e = ellipsoidCode(ellipsoid);
             const int p = projectionCode(projection);
             const auto [axisA, axisB] = axes(e, p, a, b, f);
             // Ownership passes to Python through the returned unique_ptr; if setChecked() throws,
             // the object is freed here.
             auto cvt = std::make_unique<CQaGeoCvt>();
             // The angles become radians here, and scaleValue() runs while the tuple is built. A
             // conflict between keywords is therefore reported before the library's own check of
             // the values.
             setChecked(cvt.get(),
                        {e, p, axisA, axisB, lat0 * kDegree, lon0 * kDegree, fe, fn,
                         scaleValue(p, scale, parallels), elevationId, heightAdjustment});
             return cvt;
           }),
           py::arg("ellipsoid") = 0, py::arg("projection") = 0, py::kw_only(),
           py::arg("semi_major_axis") = py::none(), py::arg("semi_minor_axis") = py::none(),
           py::arg("flattening") = py::none(), py::arg("origin_latitude") = 0.0,
           py::arg("central_meridian") = 0.0, py::arg("false_easting") = 0.0,
           py::arg("false_northing") = 0.0, py::arg("scale") = py::none(),
           py::arg("standard_parallels") = py::none(), py::arg("elevation_id") = 0,
           py::arg("height_adjustment") = "",
           "A system from an ellipsoid ('WGS84', 'Beijing54', 'Xian1980', 'China2000', "
           "'UserDefine' or its code) and a projection ('geodetic', 'transverse_mercator', "
           "'gauss_kruger', 'utm', 'lambert', 'geocentric' or its code). Angles are degrees. "
           "The tabled ellipsoids have fixed axes; a user-defined one needs semi_major_axis and "
           "semi_minor_axis or flattening. Gauss-Kruger and UTM fix the scale factor; the "
           "Lambert projection takes standard_parallels instead. Raises ValueError for a "
           "parameter the library would not take as given.")
      .def_static(
          "load",
          [](const std::filesystem::path& path) {
            // Comes first so that a missing file raises FileNotFoundError rather than
            // LibraryError.
            requireFile(path.string());
            auto cvt = std::make_unique<CQaGeoCvt>();
            std::string error;
            // A file that exists but cannot be used ends here, with the loader's reason; no
            // half-read system reaches Python.
            if (!loadCoordinateSystem(path.string(), cvt.get(), &error)) throw LibraryError(error);
            return cvt;
          },
          py::arg("path"), "Reads a coordinate-system parameter file (.gcd, [GeoCvtInf]).")
      .def(
          "save",
          [](CQaGeoCvt& cvt, const std::filesystem::path& path) {
            const std::string p = path.string();
            // The length is tested first, so Save2File() never receives a path above the limit:
            // 255 bytes are tried, 256 are refused unwritten.
            if (p.size() > kMaxPathBytes || !cvt.Save2File(p.c_str()))
              throw LibraryError(
                  "cannot write coordinate-system file " + p +
                  (p.size() > kMaxPathBytes ? " (a path longer than 255 characters)" : ""));
          },
          py::arg("path"),
          "Writes the parameter file (.gcd); other sections of an existing file are kept.")
      .def_property_readonly("parameters", &parameters,
                             "The parameter set (CoordinateSystemParameters).")
      .def_property_readonly(
          "path", [](const CQaGeoCvt& cvt) { return std::string(cvt.GetFilePN()); },
          "The parameter file last loaded or saved ('' when none).")
      .def_property_readonly(
          "is_degrees", [](const CQaGeoCvt& cvt) { return std::get<1>(rawParameters(cvt)) == 0; },
          "True when x and y are longitude and latitude in degrees.")
      .def("__repr__", &describe)
      .def(
          "__eq__",
          [](const CQaGeoCvt& a, const CQaGeoCvt& b) {
            // Doubles are compared exactly, and the elevation id and height text count as well,
            // but the file path does not. Defining __eq__ without __hash__ makes pybind11 leave
            // the class unhashable.
            return rawParameters(a) == rawParameters(b);
          },
          py::is_operator())
      .def(py::pickle([](const CQaGeoCvt& cvt) { return rawParameters(cvt); },
                      [](const RawParameters& p) {
                        // The state keeps radians and packed parallels, so no unit conversion
                        // rounds them. It passes the same check as the constructor's values, and a
                        // bad one raises LibraryError. The path is not part of it.
                        CQaGeoCvt cvt;
                        setChecked(&cvt, p);
                        return cvt;
                      }));
}

}  // namespace qageocvt::python
