/*
 * Translates between integer codes and Python names through two tables in which a name's position
 * is its code. Names from Python are compared in a folded form, while integers pass through
 * without a range check. The reverse functions also give a text for codes outside the tables,
 * meant for display: it is not read back as a name.
 */
#include "CoordinateSystemNames.h"

#include <array>
#include <cctype>
#include <string_view>

#include "Bindings.h"

namespace py = pybind11;

namespace qageocvt::python {
namespace {

constexpr std::array<std::string_view, 5> kEllipsoids = {"WGS84", "Beijing54", "Xian1980",
                                                         "China2000", "UserDefine"};
constexpr std::array<std::string_view, 6> kProjections = {
    "geodetic", "transverse_mercator", "gauss_kruger", "utm", "lambert", "geocentric"};

// Applied to both sides of a comparison: "Gauss-Kruger" and "gauss_kruger" both become
// "gausskruger".
std::string folded(std::string_view name) {
  std::string out;
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // of non-ASCII text can have.
  for (const char c : name)
    if (c != '_' && c != '-' && c != '\'' && c != ' ')
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

template <std::size_t N>
int code(const py::object& value, const std::array<std::string_view, N>& names, const char* what) {
  // Anything but a str must convert to int.
  if (!py::isinstance<py::str>(value)) return value.cast<int>();
  const std::string wanted = folded(value.cast<std::string>());
  for (std::size_t i = 0; i < N; ++i)
    if (folded(names[i]) == wanted) return static_cast<int>(i);
  std::string known;
  for (const auto name : names) known += (known.empty() ? "" : ", ") + std::string(name);
  throw LibraryError("unknown " + std::string(what) + " '" + value.cast<std::string>() +
                     "' (known: " + known + ")");
}

}  // namespace

std::string ellipsoidName(int code) {
  if (code >= 0 && code < static_cast<int>(kEllipsoids.size()))
    return std::string(kEllipsoids[code]);
  return "UserDefine(" + std::to_string(code) + ")";
}

std::string projectionName(int code) {
  if (code >= 0 && code < static_cast<int>(kProjections.size()))
    return std::string(kProjections[code]);
  return "transverse_mercator(" + std::to_string(code) + ")";
}

int ellipsoidCode(const py::object& value) {
  return code(value, kEllipsoids, "ellipsoid");
}
int projectionCode(const py::object& value) {
  return code(value, kProjections, "projection");
}

}  // namespace qageocvt::python
