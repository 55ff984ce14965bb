#include "geocvt/TangentPlane.h"

#include <qageocvt/QaGeoCvt.h>

#include <cmath>

#include "geocvt/GeoConstants.h"

using namespace qageocvt;

namespace {

constexpr double kE2 = (kWgs84A * kWgs84A - kWgs84B * kWgs84B) / (kWgs84A * kWgs84A);
// tan(1e-9): the latitude tolerance on the tangent of the latitude.
constexpr double kTanTolerance = 1e-9;
// The longitude the iteration starts from: no result comes near it, so the first
// pass always asks for another, unless the longitude is not a number.
constexpr double kStartLongitude = -10000;

double primeVerticalRadius(double lat) {
  const double s = std::sin(lat);
  return kWgs84A / std::sqrt(1 - kE2 * s * s);
}

}  // namespace

void CQaGeoCvt::Cvt_LBH2TPC_WGS84(double L, double B, double H, double L0, double B0, double H0,
                                  double* E, double* N, double* U) {
  const double R0 = primeVerticalRadius(B0);
  const double R = primeVerticalRadius(B);
  const double sinB = std::sin(B), cosB = std::cos(B);
  const double sinB0 = std::sin(B0), cosB0 = std::cos(B0);
  const double d = kE2 * (R0 * sinB0 - R * sinB);
  const double dl = L - L0;
  const double cosDl = std::cos(dl);
  *E = (R + H) * cosB * std::sin(dl);
  *N = (R + H) * (sinB * cosB0 - sinB0 * cosB * cosDl) + d * cosB0;
  *U = (R + H) * (sinB * sinB0 + cosB0 * cosB * cosDl) - (R0 + H0) + d * sinB0;
}

void CQaGeoCvt::Cvt_TPC2LBH_WGS84(double E, double N, double U, double Bs, double Hs, double L0,
                                  double B0, double H0, double* L, double* B, double* H) {
  const double R0 = primeVerticalRadius(B0);
  const double sinB0 = std::sin(B0), cosB0 = std::cos(B0);
  const double Q = (1 + H0 / R0) * cosB0 - sinB0 * N / R0 + cosB0 * U / R0;
  const double V = (1 + H0 / R0) * sinB0 + cosB0 * N / R0 + sinB0 * U / R0;
  const double K = std::sqrt(Q * Q + (E / R0) * (E / R0));
  const double newL = std::atan(E / (R0 * Q)) + L0;  // the same in every pass

  const double sinDl = std::sin(newL - L0);

  // The passes work on tan B: sin and cos come from it without trigonometry, and
  // |B - B'| > 1e-9 is |T - T'| > tan(1e-9) (1 + T T'); B = atan(T) once, at the end.
  const bool firstPassAlwaysRepeats = std::fabs(kStartLongitude - newL) > tangent_plane::kTolerance;
  double tanLat = std::tan(Bs), height = Hs;
  double cosLat = std::cos(Bs), sinLat = std::sin(Bs);
  double tanNewB = tanLat, newH = height;
  for (int pass = 0; pass < tangent_plane::kMaxPasses; ++pass) {
    const double R = kWgs84A / std::sqrt(1 - kE2 * sinLat * sinLat);
    const double d = kE2 * (R0 * sinB0 - R * sinLat);
    tanNewB = V / K - d / (R0 * K);
    const double w = cosLat * sinDl;
    newH = w != 0 ? E / w - R : height;
    const bool again =
        (pass == 0 && firstPassAlwaysRepeats) ||
        std::fabs(tanLat - tanNewB) > kTanTolerance * std::fabs(1 + tanLat * tanNewB) ||
        std::fabs(height - newH) > tangent_plane::kTolerance;
    if (!again) break;
    tanLat = tanNewB;
    height = newH;
    cosLat = 1 / std::sqrt(1 + tanNewB * tanNewB);
    sinLat = tanNewB * cosLat;
  }
  const double newB = std::atan(tanNewB);
  *L = newL;
  *B = newB;
  *H = newH;
}
