// qageocvt.Transformer: qageocvt::Transformer on NumPy arrays in pyproj's manner.
// Inputs of any shape and real dtype are broadcast together and copied into
// fresh float64 arrays, which the library converts in place in one batch call
// with the GIL released; failed points come back as inf with their status.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>
#include <qageocvt/Transformer.h>

#include "Bindings.h"
#include "ParameterFiles.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

// What the transformer was built from, kept so that it pickles by value.
struct PyTransformer {
  CQaGeoCvt source;
  CQaGeoCvt destination;
  std::optional<CQaPar7Cvt> par7;
  DatumDirection direction = DatumDirection::exactForward;
  std::optional<CQaAltCvt> grid;
  std::optional<std::string> height;  // "local" or "ellipsoidal" with a grid
  std::unique_ptr<Transformer> transformer;
};

// An object of the bound class T, or one loaded from the path the value holds.
template <typename T, typename Loader>
T objectOrFile(const py::object& value, Loader load, const char* what) {
  if (py::isinstance<T>(value)) return value.cast<T>();
  if (!py::isinstance<py::str>(value) && !py::hasattr(value, "__fspath__"))
    throw py::type_error(std::string(what) + " must be a " +
                         py::str(py::type::of<T>().attr("__name__")).cast<std::string>() +
                         " or the path of its file");
  const std::string path = py::module_::import("os").attr("fspath")(value).cast<std::string>();
  T object;
  std::string error;
  if (!load(path, &object, &error)) throw LibraryError(error);
  return object;
}

HeightStep heightStep(const std::string& height) {
  if (height == "local") return HeightStep::toLocal;
  if (height == "ellipsoidal") return HeightStep::toEllipsoidal;
  throw py::value_error("height must be 'local' or 'ellipsoidal'");
}

std::unique_ptr<PyTransformer> make(const py::object& src, const py::object& dst,
                                    const py::object& par7, bool inverse, bool firstOrder,
                                    const py::object& geoid, std::optional<std::string> height) {
  auto t = std::make_unique<PyTransformer>();
  // The loader's last argument (the Lambert parallels) is not needed here.
  auto loadSystem = [](const std::string& path, CQaGeoCvt* cvt, std::string* error) {
    return geocvt::loadCoordinateSystem(path, cvt, error);
  };
  t->source = objectOrFile<CQaGeoCvt>(src, loadSystem, "src");
  t->destination = objectOrFile<CQaGeoCvt>(dst, loadSystem, "dst");
  if (!par7.is_none()) t->par7 = objectOrFile<CQaPar7Cvt>(par7, &geocvt::loadPar7, "par7");
  if ((inverse || firstOrder) && !t->par7)
    throw py::value_error("par7_inverse and par7_first_order need par7");
  if (inverse && firstOrder)
    throw py::value_error("par7_inverse and par7_first_order exclude each other");
  t->direction = inverse      ? DatumDirection::inverse
                 : firstOrder ? DatumDirection::firstOrderForward
                              : DatumDirection::exactForward;
  if (!geoid.is_none()) t->grid = objectOrFile<CQaAltCvt>(geoid, &geocvt::loadHeightGrid, "geoid");
  if (t->grid.has_value() != height.has_value())
    throw py::value_error("geoid and height ('local' or 'ellipsoidal') go together");
  const HeightStep step = heightStep(height.value_or("ellipsoidal"));
  t->height = height;
  t->transformer =
      std::make_unique<Transformer>(t->source, t->destination, t->par7 ? &*t->par7 : nullptr,
                                    t->direction, t->grid ? &*t->grid : nullptr, step);
  if (t->grid && !t->transformer->hasHeightStep())
    throw py::value_error("geoid needs a destination with heights (not geocentric)");
  return t;
}

// A fresh, C-ordered float64 copy of a broadcast input.
py::array_t<double> freshCopy(const py::handle& value) {
  const py::module_ np = py::module_::import("numpy");
  py::array a = py::array::ensure(value);
  if (!a) throw py::error_already_set();
  const char kind = a.dtype().kind();
  if (kind != 'f' && kind != 'i' && kind != 'u')
    throw py::type_error("coordinates must be real numbers, not of dtype " +
                         py::str(a.dtype()).cast<std::string>());
  return np.attr("array")(a, py::arg("dtype") = "float64", py::arg("order") = "C",
                          py::arg("copy") = true);
}

py::object result(const py::array_t<double>& a, bool scalar) {
  return scalar ? py::object(py::float_(*a.data())) : py::object(a);
}

py::tuple transform(const PyTransformer& t, const py::object& x, const py::object& y,
                    const py::object& z, bool errcheck, bool withStatus, unsigned threads) {
  const py::module_ np = py::module_::import("numpy");
  const bool hasZ = !z.is_none();
  py::list inputs;
  inputs.append(np.attr("asarray")(x));
  inputs.append(np.attr("asarray")(y));
  if (hasZ) inputs.append(np.attr("asarray")(z));
  bool scalar = true;
  for (const auto& a : inputs) scalar = scalar && a.attr("ndim").cast<int>() == 0;
  const py::list broadcast = np.attr("broadcast_arrays")(*inputs);
  py::array_t<double> outX = freshCopy(broadcast[0]);
  py::array_t<double> outY = freshCopy(broadcast[1]);
  py::array_t<double> outZ = hasZ ? freshCopy(broadcast[2]) : py::array_t<double>();
  py::array_t<std::uint8_t> status(
      std::vector<py::ssize_t>(outX.shape(), outX.shape() + outX.ndim()));
  const std::size_t n = static_cast<std::size_t>(outX.size());
  double* px = outX.mutable_data();
  double* py_ = outY.mutable_data();
  double* pz = hasZ ? outZ.mutable_data() : nullptr;
  auto* ps = reinterpret_cast<PointStatus*>(status.mutable_data());
  {
    const py::gil_scoped_release release;
    t.transformer->transform(n, px, sizeof(double), py_, sizeof(double), pz, sizeof(double), ps,
                             sizeof(PointStatus), threads == 0 ? 1 : threads);
  }
  if (errcheck) {
    for (std::size_t i = 0; i < n; ++i) {
      if (ps[i] == PointStatus::converted) continue;
      const py::object index = scalar ? py::object(py::int_(0))
                                      : py::object(np.attr("unravel_index")(i, outX.attr("shape")));
      throw LibraryError("point " + py::str(index).cast<std::string>() + ": " + describe(ps[i]));
    }
  }
  py::list out;
  out.append(result(outX, scalar));
  out.append(result(outY, scalar));
  if (hasZ) out.append(result(outZ, scalar));
  if (withStatus) out.append(scalar ? py::object(py::int_(*status.data())) : py::object(status));
  return py::tuple(out);
}

py::tuple state(const PyTransformer& t) {
  return py::make_tuple(t.source, t.destination, t.par7 ? py::cast(*t.par7) : py::none(),
                        static_cast<int>(t.direction), t.grid ? py::cast(*t.grid) : py::none(),
                        t.height ? py::cast(*t.height) : py::none());
}

std::unique_ptr<PyTransformer> fromState(const py::tuple& s) {
  const auto direction = static_cast<DatumDirection>(s[3].cast<int>());
  return make(s[0], s[1], s[2], direction == DatumDirection::inverse,
              direction == DatumDirection::firstOrderForward, s[4],
              s[5].cast<std::optional<std::string>>());
}

std::string describeTransformer(const PyTransformer& t) {
  std::string text = "Transformer(src=" + py::repr(py::cast(t.source)).cast<std::string>() +
                     ", dst=" + py::repr(py::cast(t.destination)).cast<std::string>();
  if (t.par7) {
    text += ", par7=" + py::repr(py::cast(*t.par7)).cast<std::string>();
    if (t.direction == DatumDirection::inverse) text += ", par7_inverse=True";
    if (t.direction == DatumDirection::firstOrderForward) text += ", par7_first_order=True";
  }
  if (t.grid)
    text += ", geoid=" + py::repr(py::cast(*t.grid)).cast<std::string>() + ", height='" +
            *t.height + "'";
  return text + ")";
}

}  // namespace

void bindTransformer(py::module_& m) {
  py::enum_<PointStatus>(m, "PointStatus", "What happened to one point (the status array's codes).")
      .value("converted", PointStatus::converted)
      .value("latitude_out_of_range", PointStatus::latitudeOutOfRange)
      .value("source_rejected", PointStatus::sourceRejected)
      .value("not_finite", PointStatus::notFinite)
      .value("destination_rejected", PointStatus::destinationRejected)
      .value("no_height_correction", PointStatus::noHeightCorrection);
  m.def(
      "describe",
      [](int code) {
        if (code < 0 || code > static_cast<int>(PointStatus::noHeightCorrection))
          throw py::value_error("no point status has the code " + std::to_string(code));
        return std::string(describe(static_cast<PointStatus>(code)));
      },
      py::arg("status"), "The reason a point with this status code failed ('' for converted).");

  py::class_<PyTransformer>(
      m, "Transformer",
      "The conversion chain from one coordinate system to another: source plane -> geodetic "
      "-> geocentric -> [seven parameters] -> geocentric -> geodetic -> destination plane -> "
      "[height-correction grid]. Immutable; may be shared between threads.")
      .def(py::init(&make), py::arg("src"), py::arg("dst"), py::arg("par7") = py::none(),
           py::arg("par7_inverse") = false, py::kw_only(), py::arg("par7_first_order") = false,
           py::arg("geoid") = py::none(), py::arg("height") = py::none(),
           "src and dst are CoordinateSystems (or paths of .gcd files); par7 SevenParameters "
           "(or a file) applied as SevenParameters.solve finds them from src to dst, the "
           "other way with par7_inverse, with the first-order reverse with par7_first_order; "
           "geoid a HeightGrid (or a GeoID file) with height='local' (subtract the correction "
           "from the output's ellipsoidal heights) or 'ellipsoidal' (add it).")
      .def("transform", &transform, py::arg("x"), py::arg("y"), py::arg("z") = py::none(),
           py::arg("errcheck") = false, py::kw_only(), py::arg("status") = false,
           py::arg("threads") = 1,
           "Converts points given as scalars, lists or arrays of any real dtype and shape, "
           "broadcast together; returns float64 arrays of the broadcast shape (floats for "
           "scalars): (x, y) without z, (x, y, z) with it, followed by the uint8 PointStatus "
           "codes when status=True. Geodetic coordinates are longitude and latitude in degrees. "
           "A failed point comes back as inf; errcheck=True raises qageocvt.Error naming the "
           "first failed point instead. The inputs are never changed. The conversion runs with "
           "the GIL released; threads > 1 splits it between that many threads.")
      .def_property_readonly("src", [](const PyTransformer& t) { return t.source; })
      .def_property_readonly("dst", [](const PyTransformer& t) { return t.destination; })
      .def_property_readonly("has_datum_step",
                             [](const PyTransformer& t) { return t.transformer->hasDatumStep(); })
      .def_property_readonly("has_height_step",
                             [](const PyTransformer& t) { return t.transformer->hasHeightStep(); })
      .def("__repr__", &describeTransformer)
      .def(py::pickle(&state, &fromState));
}

}  // namespace qageocvt::python
