#include "NiceTicks.h"

#include <algorithm>
#include <cmath>

namespace geocvt {
namespace {

// The round number (1, 2, 5 or 10 times a power of ten) nearest above x / 1.5
// and below, in Heckbert's rounding form.
double niceStep(double x) {
  const double exponent = std::floor(std::log10(x));
  const double fraction = x / std::pow(10.0, exponent);
  const double nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
  return nice * std::pow(10.0, exponent);
}

}  // namespace

Ticks niceTicks(double low, double high, int wanted) {
  Ticks ticks;
  if (!(std::isfinite(low) && std::isfinite(high) && high > low) || wanted < 2) return ticks;
  ticks.step = niceStep((high - low) / (wanted - 1));
  ticks.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(ticks.step) + 1e-9)));
  const double tolerance = ticks.step * 1e-6;
  for (double k = std::ceil((low - tolerance) / ticks.step); k * ticks.step <= high + tolerance;
       ++k) {
    const double v = k * ticks.step;
    ticks.values.push_back(std::fabs(v) < tolerance ? 0.0 : v);
  }
  return ticks;
}

}  // namespace geocvt
