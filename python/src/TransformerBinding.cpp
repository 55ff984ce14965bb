// qageocvt.Transformer: qageocvt::Transformer on NumPy arrays in pyproj's manner.
// Inputs of any shape and real dtype are broadcast together; the library reads
// float64 inputs where they lie (through their strides; other dtypes and layouts
// are copied into float64 first) and writes fresh output arrays, in one batch
// call with the GIL released; failed points come back as inf with their status.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>
#include <qageocvt/Transformer.h>

#include "Bindings.h"
#include "conversion/Conversion.h"
#include "conversion/ConvertPoints.h"
#include "registry/DatumFromProj.h"
#include "registry/SystemInput.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

// What the transformer was built from, kept so that it pickles by value.
struct PyTransformer {
  // Kept whole beside the transformer built from it: the plane and surface steps, the pickle state
  // and the repr all read it directly.
  Conversion conversion;
  // The caller's word, not the parsed step, so that state() can hand it back to make(). It may be
  // empty with a surface, but not with a grid.
  std::optional<std::string> height;  // "local" or "ellipsoidal", with a grid or a surface
  // Declared last, so it is destroyed before the conversion it was built from.
  std::unique_ptr<Transformer> transformer;
};

// An object of the bound class T, or one loaded from the path the value holds
// (then *name is the path). A path that leads nowhere raises the OSError of
// requireFile, but for a loader that also reads codes ("EPSG:15919") a str of
// that form.
template <typename T, typename Loader>
T objectOrFile(const py::object& value, Loader load, const char* what, std::string* name,
               bool readsCodes = false) {
  if (py::isinstance<T>(value)) return value.cast<T>();
  // Tested before os.fspath is called, so that a wrong type is reported with the argument's name
  // and the expected class rather than in fspath's own words.
  if (!py::isinstance<py::str>(value) && !py::hasattr(value, "__fspath__"))
    throw py::type_error(std::string(what) + " must be a " +
                         py::str(py::type::of<T>().attr("__name__")).cast<std::string>() +
                         " or the path of its file");
  const std::string path = py::module_::import("os").attr("fspath")(value).cast<std::string>();
  // Only a str can be a code: with readsCodes, "EPSG:15919" goes straight to the loader, while a
  // Path of the same text is still looked up as a file.
  if (!(readsCodes && py::isinstance<py::str>(value) && isEpsgCode(path))) requireFile(path);
  // T must be default-constructible, and load must return false with the reason in error when it
  // cannot fill the object.
  T object;
  std::string error;
  if (!load(path, &object, &error)) throw LibraryError(error);
  *name = path;
  return object;
}

// A CoordinateSystem, or a system named any way the registry reads (an EPSG
// code as an int, a str or path), with its name and datum for messages.
ConversionSystem systemOf(const py::object& value) {
  ConversionSystem system;
  // A system given as an object brings no name with it, so the other fields of ConversionSystem
  // keep their defaults.
  if (py::isinstance<CQaGeoCvt>(value)) {
    system.cvt = value.cast<CQaGeoCvt>();
    return system;
  }
  std::string error;
  // systemText raises its own TypeError or OSError; only a text that loadSystem refuses becomes a
  // LibraryError here.
  if (!loadSystem(systemText(value), &system, &error)) throw LibraryError(error);
  return system;
}

// The match is exact, so 'Local' is refused. make() calls this only once it knows that a height
// was given.
HeightStep heightStep(const std::string& height) {
  if (height == "local") return HeightStep::toLocal;
  if (height == "ellipsoidal") return HeightStep::toEllipsoidal;
  throw LibraryError("height must be 'local' or 'ellipsoidal'");
}

// The direction the keywords ask for, if they ask.
std::optional<DatumDirection> requested(const py::object& direction, bool inverse,
                                        bool firstOrder) {
  // Counts the ways a direction was asked for: par7_inverse and par7_first_order both true give 2
  // and are refused. A false flag counts as not given, so it may stand beside a direction.
  if (int(!direction.is_none()) + int(inverse) + int(firstOrder) > 1)
    throw LibraryError("direction, par7_inverse and par7_first_order exclude each other");
  if (inverse) return DatumDirection::destinationToSource;
  if (firstOrder) return DatumDirection::sourceToDestinationFirstOrder;
  // Empty means that nothing was asked, which is not the same as asking for sourceToDestination:
  // the choice is then left to assembleConversion.
  if (direction.is_none()) return std::nullopt;
  if (!py::isinstance<DatumDirection>(direction))
    throw py::type_error("direction must be a qageocvt.DatumDirection or None");
  return direction.cast<DatumDirection>();
}

// The optional plane and surface arguments, passed to make() together; None means that the step is
// absent.
struct StepArguments {
  py::object plane = py::none();
  py::object heightFit = py::none();
};

// Shared by the constructor, from_crs and unpickling, so the same checks hold for all three. It
// gathers the arguments into ConversionParts, has assembleConversion join them, raises the
// warnings and only then builds the PyTransformer, so a throw on the way leaves no half-built
// object.
std::unique_ptr<PyTransformer> make(const py::object& src, const py::object& dst,
                                    const py::object& par7, bool inverse, bool firstOrder,
                                    const py::object& direction, const py::object& geoid,
                                    std::optional<std::string> height, const StepArguments& steps) {
  const ConversionSystem source = systemOf(src), destination = systemOf(dst);
  ConversionParts parts;
  std::string name;
  // par7 is the one argument whose loader also reads codes, hence the true passed to objectOrFile.
  if (!par7.is_none()) {
    parts.datum =
        objectOrFile<DatumParameters>(par7, &loadDatumParametersOrCode, "par7", &name, true);
    parts.datum->name = name;
  }
  parts.requested = requested(direction, inverse, firstOrder);
  // A direction without parameters would have nothing to act on. The test has to follow the
  // loading of par7, because parts.datum is what tells whether there are any.
  if (parts.requested && !parts.datum)
    throw LibraryError("direction, par7_inverse and par7_first_order need par7");
  if (!geoid.is_none()) {
    if (!height) throw LibraryError("geoid and height ('local' or 'ellipsoidal') go together");
    ConversionHeightStep& grid = parts.height.emplace();
    grid.grid = objectOrFile<CQaAltCvt>(geoid, &loadHeightGrid, "geoid", &grid.name);
    grid.step = heightStep(*height);
  } else if (height && steps.heightFit.is_none()) {
    // Reached when height is given with neither a grid nor a surface to apply it to.
    throw LibraryError(
        "geoid and height ('local' or 'ellipsoidal') go together, or height_fit "
        "and height");
  }
  if (!steps.plane.is_none()) {
    parts.plane = objectOrFile<PlaneParameters>(steps.plane, &loadPlaneFile, "plane", &name);
    parts.plane->name = name;
  }
  if (!steps.heightFit.is_none()) {
    parts.surface = objectOrFile<HeightSurfaceParameters>(steps.heightFit, &loadHeightSurfaceFile,
                                                          "height_fit", &name);
    parts.surface->name = name;
    // Optional here, unlike with a grid: when it is left empty, the way follows from src and dst.
    // If geoid and height_fit are both given, the same word is set on both parts.
    if (height) parts.surfaceStep = heightStep(*height);
  }
  std::string error;
  // Up to here each argument was checked alone; whether they fit together and fit the two systems
  // is decided in this call, which returns empty and fills error when they do not.
  std::optional<Conversion> conversion =
      assembleConversion(std::move(source), std::move(destination), std::move(parts), &error);
  if (!conversion) throw LibraryError(error);
  // PyErr_WarnEx returns nonzero when a warning filter turns the warning into an exception. That
  // exception is already set and has to be thrown on, or Python would get a result with an error
  // pending. Unpickling goes through here too, so it can warn again.
  for (const std::string& warning : conversionWarnings(*conversion))
    if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 1) != 0) throw py::error_already_set();
  auto t = std::make_unique<PyTransformer>();
  t->conversion = std::move(*conversion);
  t->height = height;
  // Built from the member after the move; the local conversion has been moved from by now.
  t->transformer = std::make_unique<Transformer>(t->conversion.transformer());
  return t;
}

// One coordinate of the points: the input array and, for the library, its
// float64 values as a base pointer and one stride over the flattened C order.
struct Coordinate {
  // Holds a reference, so the memory behind data stays alive, also when it is a copy made by
  // coordinate().
  py::array array;
  const double* data = nullptr;
  std::size_t stride = 0;
};

// The array's byte stride over its flattened C order, when one stride reaches
// every element (contiguous, a strided 1-d view, a broadcast scalar).
std::optional<std::size_t> singleStride(const py::array& a) {
  // Any stride will do for one element or none. Returning here also ensures that below no
  // dimension is 0 and at least one is longer than 1, so stride is set by the end of the loop.
  if (a.size() <= 1) return sizeof(double);
  std::optional<py::ssize_t> stride;
  py::ssize_t inner = 1;  // elements in the dimensions after k
  // Works from the innermost dimension outwards. A float64 array of shape (3, 4) has strides (32,
  // 8): 8 is taken first, inner becomes 4, and 32 = 8 * 4 fits. Its slice [:, :2] has shape (3, 2)
  // with the same strides: 32 is not 8 * 2, so there is no single stride.
  for (py::ssize_t k = a.ndim() - 1; k >= 0; --k) {
    // A dimension of length 1 is never stepped along, so its stride must not decide anything.
    if (a.shape(k) == 1) continue;
    if (!stride) {
      stride = a.strides(k);
    } else if (a.strides(k) != *stride * inner) {
      return std::nullopt;
    }
    inner *= a.shape(k);
  }
  // A reversed view has a negative stride, which the unsigned result cannot hold. A broadcast
  // scalar ends here with stride 0, which is allowed.
  return *stride >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(*stride))
                      : std::nullopt;
}

py::array realArray(const py::object& value) {
  py::array a = py::array::ensure(value);
  if (!a) throw py::error_already_set();
  // The kind covers every width, so float32 or int16 pass and are converted later. Booleans ('b'),
  // complex numbers ('c') and objects ('O') are refused instead of being cast.
  const char kind = a.dtype().kind();
  if (kind != 'f' && kind != 'i' && kind != 'u')
    throw py::type_error("coordinates must be real numbers, not of dtype " +
                         py::str(a.dtype()).cast<std::string>());
  return a;
}

// The library reads float64 arrays in place, through their strides; any other
// dtype, byte order or layout is first copied into a C-ordered float64 array.
Coordinate coordinate(py::array a) {
  // check_ looks at the dtype and not at the layout, so alignment and stride are tested
  // separately. A byte-swapped float64 fails check_ and is copied.
  if (py::array_t<double>::check_(a) && a.attr("flags").attr("aligned").cast<bool>()) {
    if (const std::optional<std::size_t> stride = singleStride(a))
      return {a, static_cast<const double*>(a.data()), *stride};
  }
  // ascontiguousarray makes a 0-d array one of shape (1,). That does no harm, since only data and
  // stride are used from here on and the output shape is taken from the inputs.
  a = py::module_::import("numpy").attr("ascontiguousarray")(a, py::arg("dtype") = "float64");
  return {a, static_cast<const double*>(a.data()), sizeof(double)};
}

std::vector<py::ssize_t> shapeOf(const py::array& a) {
  return {a.shape(), a.shape() + a.ndim()};
}

// For scalar input the array is 0-d, so data() points at its single value, which goes back as a
// Python float.
py::object result(const py::array_t<double>& a, bool scalar) {
  return scalar ? py::object(py::float_(*a.data())) : py::object(a);
}

// Brings the inputs to one shape, then takes one of two paths: with a plane or surface step it
// copies them into the outputs and converts there, otherwise the Transformer reads the inputs
// through their strides and writes the outputs. Both paths leave in converted the number of points
// that succeeded, which errcheck relies on.
py::tuple transform(const PyTransformer& t, const py::object& x, const py::object& y,
                    const py::object& z, bool errcheck, bool withStatus, unsigned threads) {
  const bool hasZ = !z.is_none();
  std::vector<py::array> inputs{realArray(x), realArray(y)};
  if (hasZ) inputs.push_back(realArray(z));
  bool scalar = true;
  bool sameShape = true;
  for (const py::array& a : inputs) {
    // Scalar output needs every input to be 0-d: a number beside an array of shape (1,) gives
    // arrays. For x of shape (3,) and a plain number y, the shapes differ and y is broadcast to
    // (3,).
    scalar = scalar && a.ndim() == 0;
    sameShape = sameShape && shapeOf(a) == shapeOf(inputs[0]);
  }
  if (!sameShape) {
    // Broadcasting gives views (stride 0 along the repeated dimensions).
    const py::list views =
        py::module_::import("numpy").attr("broadcast_arrays")(*py::tuple(py::cast(inputs)));
    for (std::size_t i = 0; i < inputs.size(); ++i) inputs[i] = views[i];
  }
  // Fresh, uninitialised outputs: the library writes every element. The
  // plane and surface steps convert copies of the inputs in place.
  const bool steps = t.conversion.plane || t.conversion.heightFit;
  const std::vector<py::ssize_t> shape = shapeOf(inputs[0]);
  py::array_t<double> outX(shape), outY(shape);
  py::array_t<double> outZ = hasZ ? py::array_t<double>(shape) : py::array_t<double>();
  // errcheck needs the codes to name the failed point, and the path with steps counts its
  // successes from them. Otherwise ps stays null and the Transformer's return value supplies the
  // count.
  const bool needStatus = withStatus || errcheck || steps;
  py::array_t<std::uint8_t> status =
      needStatus ? py::array_t<std::uint8_t>(shape) : py::array_t<std::uint8_t>();
  const std::size_t n = static_cast<std::size_t>(outX.size());
  // The cast needs PointStatus to be one byte wide, like the elements of the array.
  auto* ps = needStatus ? reinterpret_cast<PointStatus*>(status.mutable_data()) : nullptr;
  std::size_t converted = 0;
  if (steps) {
    const py::object copyTo = py::module_::import("numpy").attr("copyto");
    // copyto converts the dtype and follows broadcast strides, so this path has no use for
    // coordinate(). It calls Python and therefore has to come before the GIL is released.
    copyTo(outX, inputs[0]);
    copyTo(outY, inputs[1]);
    if (hasZ) copyTo(outZ, inputs[2]);
    // Declared last in the block, so it is destroyed first and the GIL is held again before copyTo
    // drops its reference. No Python object may be created or released while this is in force.
    const py::gil_scoped_release release;
    convertPoints(t.transformer.get(), t.conversion.plane, t.conversion.heightFit,
                  {outX.mutable_data(), n}, {outY.mutable_data(), n},
                  hasZ ? std::span<double>(outZ.mutable_data(), n) : std::span<double>(), {ps, n});
    // Read from the codes; ps cannot be null here, because steps forces needStatus.
    converted = static_cast<std::size_t>(std::count(ps, ps + n, PointStatus::converted));
  } else {
    std::vector<Coordinate> in;
    // coordinate() may call NumPy, so it runs while the GIL is held. The vector keeps any
    // converted copies alive until the library call is over.
    for (const py::array& a : inputs) in.push_back(coordinate(a));
    // Without z the height pointers are null on both sides.
    const Transformer::Strided<const double> from{in[0].data,
                                                  in[0].stride,
                                                  in[1].data,
                                                  in[1].stride,
                                                  hasZ ? in[2].data : nullptr,
                                                  hasZ ? in[2].stride : 0};
    const Transformer::Strided<double> to{outX.mutable_data(),
                                          sizeof(double),
                                          outY.mutable_data(),
                                          sizeof(double),
                                          hasZ ? outZ.mutable_data() : nullptr,
                                          sizeof(double)};
    // As in the other branch, this goes out of scope before the arrays held by in, so their
    // references are dropped with the GIL held.
    const py::gil_scoped_release release;
    // A threads value of 0 is taken as 1. The outputs are contiguous, while the inputs keep the
    // strides found by coordinate().
    converted =
        t.transformer->transform(n, from, to, ps, sizeof(PointStatus), threads == 0 ? 1 : threads);
  }
  // For empty input both numbers are 0, so nothing is raised and empty arrays go back.
  if (errcheck && converted < n) {
    // Finds the first failure in flattened C order and gives its index in the broadcast shape: for
    // shape (2, 3), i = 4 is row 1, column 1. A scalar has no dimensions to unravel, so it is
    // reported as point 0. The throw discards the outputs.
    for (std::size_t i = 0; i < n; ++i) {
      if (ps[i] == PointStatus::converted) continue;
      const py::object index = scalar ? py::object(py::int_(0))
                                      : py::object(py::module_::import("numpy").attr(
                                            "unravel_index")(i, py::tuple(py::cast(shape))));
      throw LibraryError("point " + py::str(index).cast<std::string>() + ": " + describe(ps[i]));
    }
  }
  // The order is fixed as x, y, then z if it was given, then the status if it was asked for, so
  // the tuple has two to four items.
  py::list out;
  out.append(result(outX, scalar));
  out.append(result(outY, scalar));
  if (hasZ) out.append(result(outZ, scalar));
  if (withStatus) out.append(scalar ? py::object(py::int_(*status.data())) : py::object(status));
  return py::tuple(out);
}

// fromState reads these eight fields by position, so the two functions must change together. The
// direction stored is the one in use, even if the caller asked for none, and restoring requests it
// explicitly. File names are not part of the state.
py::tuple state(const PyTransformer& t) {
  const Conversion& c = t.conversion;
  return py::make_tuple(
      c.source.cvt, c.destination.cvt, c.datum ? py::cast(c.datum->parameters) : py::none(),
      c.datum ? py::cast(static_cast<int>(c.datum->direction)) : py::none(),
      c.height ? py::cast(c.height->grid) : py::none(), t.height ? py::cast(*t.height) : py::none(),
      c.plane ? py::cast(c.plane->parameters) : py::none(),
      c.heightFit ? py::cast(c.heightFit->parameters) : py::none());
}

// A state is only taken whole and with every field of its own type: a tampered
// one must not load files or change the datum direction.
std::unique_ptr<PyTransformer> fromState(const py::tuple& s) {
  // The size has to be known before s[0] to s[7] are read below.
  if (s.size() != 8) throw LibraryError("not a Transformer state (eight fields)");
  const auto expect = [](bool ok, const char* what) {
    if (!ok) throw LibraryError(std::string("not a Transformer state: ") + what);
  };
  // make() would also take a str or path here and load it, which is why only bound objects are let
  // through. The same holds for the par7, geoid, plane and height_fit fields.
  expect(py::isinstance<CQaGeoCvt>(s[0]) && py::isinstance<CQaGeoCvt>(s[1]),
         "src and dst must be CoordinateSystems");
  expect(s[2].is_none() || py::isinstance<DatumParameters>(s[2]), "par7 must be SevenParameters");
  // Both or neither: par7 without its direction would leave the choice to be made afresh.
  expect(s[2].is_none() == s[3].is_none(), "a direction goes with par7");
  expect(s[4].is_none() || py::isinstance<CQaAltCvt>(s[4]), "geoid must be a HeightGrid");
  expect(s[5].is_none() || py::isinstance<py::str>(s[5]), "height must be a str");
  expect(s[6].is_none() || py::isinstance<PlaneParameters>(s[6]), "plane must be PlaneParameters");
  expect(s[7].is_none() || py::isinstance<HeightSurfaceParameters>(s[7]),
         "height_fit must be a HeightSurface");
  py::object direction = py::none();
  if (!s[3].is_none()) {
    // A separate statement before the cast, because the arguments of expect are evaluated before
    // it can throw.
    expect(py::isinstance<py::int_>(s[3]), "the direction must be an int");
    const int code = s[3].cast<int>();
    // The static_cast below would take any int, so the range is tested first. The test relies on
    // destinationToSource having the highest value in the enum.
    expect(code >= 0 && code <= static_cast<int>(DatumDirection::destinationToSource),
           "no datum direction has this code");
    direction = py::cast(static_cast<DatumDirection>(code));
  }
  // The flags stay false because the direction goes in as an object, and requested() refuses more
  // than one. make() repeats its own checks, so a grid without a height is still refused here.
  return make(s[0], s[1], s[2], false, false, direction, s[4],
              s[5].cast<std::optional<std::string>>(), StepArguments{s[6], s[7]});
}

std::string describeTransformer(const PyTransformer& t) {
  const Conversion& c = t.conversion;
  std::string text = "Transformer(src=" + py::repr(py::cast(c.source.cvt)).cast<std::string>() +
                     ", dst=" + py::repr(py::cast(c.destination.cvt)).cast<std::string>();
  if (c.datum)
    text += ", par7=" + py::repr(py::cast(c.datum->parameters)).cast<std::string>() +
            ", direction=" + py::repr(py::cast(c.datum->direction)).cast<std::string>();
  // height can be dereferenced here: make() accepts a grid only together with one.
  if (c.height)
    text += ", geoid=" + py::repr(py::cast(c.height->grid)).cast<std::string>() + ", height='" +
            *t.height + "'";
  if (c.plane) text += ", plane=" + py::repr(py::cast(c.plane->parameters)).cast<std::string>();
  // With a surface the height may be absent, so it is printed only when it was given.
  if (c.heightFit)
    text += ", height_fit=" + py::repr(py::cast(c.heightFit->parameters)).cast<std::string>() +
            (t.height ? ", height='" + *t.height + "'" : "");
  return text + ")";
}

}  // namespace

void bindTransformer(py::module_& m) {
  py::enum_<DatumDirection>(
      m, "DatumDirection",
      "Which way seven parameters go, named after the solve that found them: their formula "
      "takes the solve's destination geocentric coordinates to its source's.")
      .value("source_to_destination", DatumDirection::sourceToDestination,
             "From the solve's source to its destination: the formula's exact reverse.")
      .value("source_to_destination_first_order", DatumDirection::sourceToDestinationFirstOrder,
             "The same by the first-order reverse (the formula with all seven values negated).")
      .value("destination_to_source", DatumDirection::destinationToSource,
             "From the solve's destination to its source: the formula itself.");
  // transform returns plain uint8 codes, not members of this enum; describe, bound below, takes
  // such a code as an int.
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
        // Tested before the cast, with noHeightCorrection taken as the highest code; a new status
        // added after it has to move this bound.
        if (code < 0 || code > static_cast<int>(PointStatus::noHeightCorrection))
          throw LibraryError("no point status has the code " + std::to_string(code));
        return std::string(describe(static_cast<PointStatus>(code)));
      },
      py::arg("status"), "The reason a point with this status code failed ('' for converted).");

  // pybind11's default holder is a unique_ptr, which is what make() and fromState() return. No
  // setter is bound, and transform takes the object as const.
  py::class_<PyTransformer>(
      m, "Transformer",
      "The conversion chain from one coordinate system to another: source plane -> geodetic "
      "-> geocentric -> [seven parameters] -> geocentric -> geodetic -> destination plane -> "
      "[height-correction grid]. Immutable; may be shared between threads.")
      .def(py::init([](const py::object& src, const py::object& dst, const py::object& par7,
                       bool inverse, bool firstOrder, const py::object& direction,
                       const py::object& geoid, std::optional<std::string> height,
                       const py::object& plane, const py::object& heightFit) {
             return make(src, dst, par7, inverse, firstOrder, direction, geoid, std::move(height),
                         StepArguments{plane, heightFit});
           }),
           py::arg("src"), py::arg("dst"), py::arg("par7") = py::none(),
           py::arg("par7_inverse") = false, py::kw_only(), py::arg("par7_first_order") = false,
           py::arg("direction") = py::none(), py::arg("geoid") = py::none(),
           py::arg("height") = py::none(), py::arg("plane") = py::none(),
           py::arg("height_fit") = py::none(),
           "src and dst are CoordinateSystems or systems named as from_crs takes them (a .gcd or "
           ".prj path, an EPSG code, a PROJ string, WKT); par7 SevenParameters "
           "(or a file). Parameters that know the systems they were solved between (solved "
           "with both systems, or from a file geocvt par7 solve -o wrote) are applied in the "
           "direction src and dst ask for, and refused (ValueError) when src and dst fit "
           "neither way; for others give direction (a DatumDirection), or par7_inverse "
           "(destination_to_source) or par7_first_order (source_to_destination_first_order). "
           "A direction the parameters' systems contradict is refused. Unit slips in the "
           "parameters and a change of ellipsoid without them raise a UserWarning. geoid a "
           "HeightGrid (or a GeoID file) with height='local' (subtract the correction from "
           "the output's ellipsoidal heights) or 'ellipsoidal' (add it). plane PlaneParameters "
           "(or a file) that know their systems convert easting and northing between them, "
           "either way, alone (no par7 or geoid); heights pass unchanged. height_fit a "
           "HeightSurface (or a file) that knows its system: the output's ellipsoidal heights "
           "become local when dst is that system, the input's local heights become ellipsoidal "
           "when src is (and dst is not); with both that system, height='ellipsoidal' asks for "
           "the second. A surface or plane step converts copies of the inputs, in one thread.")
      .def_static(
          "from_crs",
          [](const py::object& crsFrom, const py::object& crsTo, const py::object& par7,
             const py::object& direction, const py::object& geoid,
             std::optional<std::string> height, const py::object& plane,
             const py::object& heightFit, bool alwaysXy) {
            // Refused instead of ignored: a caller who expects the axis order a definition
            // declares would otherwise get x and y in the other order without notice.
            if (!alwaysXy)
              throw LibraryError(
                  "qageocvt takes longitude, latitude and easting, northing in that order "
                  "whatever a definition declares: always_xy must be True");
            // The two flags of the constructor are not offered here; direction covers both of
            // them.
            return make(crsFrom, crsTo, par7, false, false, direction, geoid, std::move(height),
                        StepArguments{plane, heightFit});
          },
          py::arg("crs_from"), py::arg("crs_to"), py::arg("par7") = py::none(), py::kw_only(),
          py::arg("direction") = py::none(), py::arg("geoid") = py::none(),
          py::arg("height") = py::none(), py::arg("plane") = py::none(),
          py::arg("height_fit") = py::none(), py::arg("always_xy") = true,
          "A Transformer between two systems given any way CoordinateSystem.from_user_input "
          "takes (an EPSG code, 'EPSG:4547', a PROJ string, WKT, a .gcd or .prj path), in "
          "pyproj's manner; the other arguments as for Transformer(). x, y are always "
          "longitude, latitude or easting, northing (always_xy=True).")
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
      .def_property_readonly("src", [](const PyTransformer& t) { return t.conversion.source.cvt; })
      .def_property_readonly("dst",
                             [](const PyTransformer& t) { return t.conversion.destination.cvt; })
      .def_property_readonly(
          "direction",
          [](const PyTransformer& t) {
            // The direction in use, so it is set even when the caller gave none and it was found
            // from the systems.
            return t.conversion.datum ? py::cast(t.conversion.datum->direction) : py::none();
          },
          "The DatumDirection in which the seven parameters are applied (None without them).")
      .def_property_readonly("has_datum_step",
                             [](const PyTransformer& t) { return t.transformer->hasDatumStep(); })
      .def_property_readonly("has_height_step",
                             [](const PyTransformer& t) { return t.transformer->hasHeightStep(); })
      .def("__repr__", &describeTransformer)
      .def(py::pickle(&state, &fromState));
}

}  // namespace qageocvt::python
