/*
 * Turns packed d.mmss angles into decimal degrees by splitting off degrees, minutes and seconds in
 * turn, and scales between degrees and radians.
 */
#include "geocvt/AngleConversions.h"

#include <cstdint>

#include "geocvt/GeoConstants.h"

namespace {

constexpr double kPartScale = 100;
constexpr double kSecondsPerMinute = 60;
constexpr double kMinutesPerDegree = 60;
constexpr double kSecondsPerDegree = 3600;

// Truncation through a 32-bit signed integer, as the packed form was always read.
double truncate32(double value) {
  return static_cast<double>(static_cast<std::int32_t>(value));
}

}  // namespace

double DMSToDegree(double packed) {
  // Tested first because casting an out-of-range double to a 32-bit integer is undefined; the
  // negated form catches NaN too.
  if (!(packed > -2147483648.0 && packed < 2147483648.0)) return packed;  // NaN or out of int range
  const double degrees = truncate32(packed);
  const double minutesPart = (packed - degrees) * kPartScale;
  double minutes = truncate32(minutesPart);
  double seconds = (minutesPart - minutes) * kPartScale;
  // For 30.2, minutes is 19 and seconds about 99.99; the carry makes them 20 and nearly 0.
  if (seconds >= kSecondsPerMinute) {
    minutes += 1;
    seconds = (minutesPart - minutes) * kPartScale;
  } else if (seconds <= -kSecondsPerMinute) {
    minutes -= 1;
    seconds = (minutesPart - minutes) * kPartScale;
  }
  return degrees + minutes / kMinutesPerDegree + seconds / kSecondsPerDegree;
}

double RadToDegree(double radians) {
  return radians * qageocvt::kRadToDeg;
}

double DegreeToRad(double degrees) {
  return degrees * qageocvt::kDegToRad;
}
