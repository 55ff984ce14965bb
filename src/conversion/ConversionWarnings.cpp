/*
 * Looks over a conversion that is already chosen and returns texts for its user, changing and
 * refusing nothing. A plane step ends the work with no text. With a datum step, the seven values
 * are tested for size and an unused centre is reported. With neither, a missing datum shift is
 * reported, from the ellipsoids or else from the datum names. An empty vector means that nothing
 * was noticed.
 */
#include <cmath>
#include <cstdio>

#include "conversion/Conversion.h"
#include "geocvt/CoordinateSystemParameters.h"

namespace qageocvt {
namespace {

// Beyond these, seven parameters are far more often a unit slip than a datum:
// the largest rotations between real datums are a few arc-seconds (1e-5 rad),
// scale differences a few tens of ppm, shifts a kilometre.
constexpr double kLargeRotation = 1e-3;  // rad, 206 arc-seconds
constexpr double kLargeScale = 1e-3;     // 1000 ppm
constexpr double kLargeShift = 1e4;      // m
constexpr double kArcSecondsPerRadian = 206264.80624709636;

// A text longer than 63 characters is cut to fit, as "%.3f" would give for a value near 1e300.
std::string number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void parameterWarnings(const DatumParameters& parameters, std::vector<std::string>* warnings) {
  double v[7];
  parameters.par7.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  const std::string file = parameters.name.empty() ? "the seven parameters" : parameters.name;
  const char* shifts[] = {"Dx", "Dy", "Dz"};
  // The test is written as not (size <= limit) so that a NaN, which fails every comparison, is
  // reported too. The rotations and the scale below are tested the same way.
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(v[i]) <= kLargeShift))
      warnings->push_back(file + ": " + shifts[i] + " = " + number("%.3f", v[i]) +
                          " m is over 10 km: is it in metres?");
  // Five arc-seconds entered as 5 rad exceed the limit, and the text shows them as 1.03132e+06
  // arc-seconds, which makes the slip plain.
  const char* rotations[] = {"Rx", "Ry", "Rz"};
  for (int i = 3; i < 6; ++i)
    if (!(std::fabs(v[i]) <= kLargeRotation))
      warnings->push_back(file + ": " + rotations[i - 3] + " = " + number("%.9g", v[i]) + " rad (" +
                          number("%.6g", v[i] * kArcSecondsPerRadian) +
                          " arc-seconds) is over 1e-3 rad: were arc-seconds given as radians?");
  // Scale is the difference from 1: 20 ppm is 2e-5 and passes, while 20 or the ratio 1.00002 is
  // reported.
  if (!(std::fabs(v[6]) <= kLargeScale))
    warnings->push_back(file + ": Scale = " + number("%.9g", v[6]) +
                        " is over 1e-3 (1000 ppm): was ppm, or the ratio 1 + Scale, given where "
                        "the difference from 1 belongs (1 ppm is 1e-6)?");
}

}  // namespace

std::vector<std::string> conversionWarnings(const Conversion& conversion) {
  std::vector<std::string> warnings;
  // Plane parameters relate the two systems' coordinates as they are: no datum is missing.
  if (conversion.plane) return warnings;
  if (conversion.datum) {
    const DatumParameters& datum = conversion.datum->parameters;
    parameterWarnings(datum, &warnings);
    if (!datum.centreProblem.empty())
      warnings.push_back(datum.name + ": " + datum.centreProblem +
                         "; the [Param7Inf] values are applied and exported without a centre");
  } else if (!sameEllipsoid(conversion.source.cvt, conversion.destination.cvt)) {
    warnings.push_back(
        "no datum shift: the positions are kept geocentric (the source and destination lie on "
        "different ellipsoids and no seven parameters are given)");
  } else if (!conversion.source.datum.empty() && !conversion.destination.datum.empty() &&
             conversion.source.datum != conversion.destination.datum) {
    warnings.push_back("no datum shift: the positions are kept geocentric (the source lies on " +
                       conversion.source.datum + ", the destination on " +
                       conversion.destination.datum + ", and no seven parameters are given)");
  }
  return warnings;
}

}  // namespace qageocvt
