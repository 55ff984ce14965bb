// The batch kernels, compiled once per Highway target and chosen at run time
// (hwy/foreach_target.h with HWY_DYNAMIC_DISPATCH). Each kernel repeats its scalar
// original expression by expression; see BatchKernels.h for the sources. Unlike
// the rest of the library the file lets the compiler fuse a product and a sum
// into one rounding on the targets with FMA (12 to 15 % faster): the kernels
// agree with the scalar classes within BatchAgreementTest's tolerances, not to
// the bit. The arctangent's exact remainders are written as explicit fused
// operations and do not depend on it.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "transform/BatchKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "geocvt/GeodeticLatitude.h"
#include "transform/BatchKernels.h"
#include "transform/VectorMath-inl.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::batch::HWY_NAMESPACE {
namespace {

constexpr double kPiValue = 3.141592653589793;
constexpr double kHalfPiValue = kPiValue / 2;
constexpr double kTwoPiValue = 2 * kPiValue;
// The thresholds of the scalar classes (GeocentricEllipsoid, CQaGeoTrans).
constexpr int kMaxGeodeticSteps = geodetic_latitude::kMaxSteps;
constexpr double kGeodeticSettled = geodetic_latitude::kSettled;
constexpr int kMaxFootpointSteps = 5;
constexpr double kFootpointSettled = 1e-8;
constexpr double kSmallCorrection = 3e-3;
constexpr double kOnCentralMeridianEasting = 1e-4;
// CLambert1SP's.
constexpr double kAtPole = 1e-10;
constexpr double kSnapToZero = 2e-7;
constexpr double kSnapToAntimeridian = 3.5e-6;
// A lane whose snap to a round value is decided by less than this share of the
// threshold could decide the other way with the scalar elementary functions
// (which differ by an ulp): it is left to the scalar engine.
constexpr double kMarginalShare = 1e-5;

using M = hn::Mask<D>;

V k(double value) {
  return hn::Set(D(), value);
}

// geodetic_latitude::normal and height, lane by lane until each lane settles.
struct Normal {
  V z, q;
};

Normal geodeticNormal(const geodetic_latitude::Shape& shape, V p, V p2, V Z) {
  const D d;
  Normal n{Z, p};
  V su = Z * k(shape.a), cu = p * k(shape.b);
  V norm2 = su * su + p2 * k(shape.b * shape.b);
  M active = hn::Not(hn::FirstN(d, 0));
  for (int step = 0; step < kMaxGeodeticSteps && !hn::AllFalse(d, active); ++step) {
    const V inverseCube = k(1) / (norm2 * hn::Sqrt(norm2));
    const V nextZ = Z + k(shape.ep2b) * (su * su * su) * inverseCube;
    const V nextQ = p - k(shape.e2a) * (cu * cu * cu) * inverseCube;
    const M moving =
        hn::Abs(nextZ * n.q - n.z * nextQ) >= k(kGeodeticSettled) * (nextQ * n.q + nextZ * n.z);
    n.z = hn::IfThenElse(active, nextZ, n.z);
    n.q = hn::IfThenElse(active, nextQ, n.q);
    if (step > 0) active = hn::And(active, moving);
    su = k(shape.b) * n.z;
    cu = k(shape.a) * n.q;
    norm2 = su * su + cu * cu;
  }
  return n;
}

V geodeticHeight(const geodetic_latitude::Shape& shape, V p2, V Z, Normal n) {
  const V zz = n.z * n.z, qq = n.q * n.q;
  const V N = k(shape.a) / hn::Sqrt(k(1) - k(shape.e2) * (zz / (zz + qq)));
  const V lifted = Z + k(shape.e2a) * n.z / hn::Sqrt(k(1 - shape.e2) * zz + qq);
  return hn::Sqrt(p2 + lifted * lifted) - N;
}

struct EvenSines {
  V s2, s4, s6, s8;
};

EvenSines evenSines(V s, V c) {
  const V s2 = k(2) * s * c;
  const V c2 = (c - s) * (c + s);
  const V s4 = k(2) * s2 * c2;
  const V c4 = (c2 - s2) * (c2 + s2);
  return {s2, s4, s4 * c2 + c4 * s2, k(2) * s4 * c4};
}

V meridianArc(const TransverseMercatorTerms& t, V lat, V s, V c) {
  const EvenSines e = evenSines(s, c);
  return k(t.arcA) * lat - k(t.arcB) * e.s2 + k(t.arcC) * e.s4 - k(t.arcD) * e.s6 +
         k(t.arcE) * e.s8;
}

void storeVerdict(M rejected, M scalarAgain, std::uint8_t* verdict) {
  const D d;
  HWY_ALIGN double lanes[hn::MaxLanes(d)];
  hn::Store(
      hn::IfThenElse(scalarAgain, k(kScalarAgain), hn::IfThenElseZero(rejected, k(kRejected))), d,
      lanes);
  for (std::size_t i = 0; i < hn::Lanes(d); ++i) verdict[i] = static_cast<std::uint8_t>(lanes[i]);
}

}  // namespace

void GeodeticToGeocentric(const EllipsoidTerms& t, std::size_t n, double* x, double* y, double* z) {
  const D d;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V L = hn::Load(d, x + i), B = hn::Load(d, y + i), H = hn::Load(d, z + i);
    V sinB, cosB, sinL, cosL;
    SinCos(B, sinB, cosB);
    SinCos(L, sinL, cosL);
    const V N = k(t.a) / hn::Sqrt(k(1) - k(t.e2) * sinB * sinB);
    hn::Store((N + H) * cosB * cosL, d, x + i);
    hn::Store((N + H) * cosB * sinL, d, y + i);
    hn::Store((N * k(1 - t.e2) + H) * sinB, d, z + i);
  }
}

void GeocentricToGeodetic(const EllipsoidTerms& t, std::size_t n, double* x, double* y, double* z) {
  const D d;
  const geodetic_latitude::Shape shape{t.a, t.b, t.e2};  // the scalar inverse's step constants
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V X = hn::Load(d, x + i), Y = hn::Load(d, y + i), Z = hn::Load(d, z + i);
    const V p2 = X * X + Y * Y;
    const V p = hn::Sqrt(p2);
    const M onAxis = p == hn::Zero(d);

    const Normal normal = geodeticNormal(shape, p, p2, Z);
    V H = geodeticHeight(shape, p2, Z, normal);
    const V L = Atan2(Y, X);
    V B = AtanOfRatio(normal.z, normal.q);

    // On the polar axis: ±π/2 by the sign of Z.
    const V axisSinB = hn::IfThenElse(Z < hn::Zero(d), k(-1), k(1));
    const double axisN = t.a / std::sqrt(1 - t.e2);
    B = hn::IfThenElse(onAxis, axisSinB * k(kHalfPiValue), B);
    H = hn::IfThenElse(onAxis, hn::Abs(Z + k(t.e2 * axisN) * axisSinB) - k(axisN), H);
    hn::Store(L, d, x + i);
    hn::Store(B, d, y + i);
    hn::Store(H, d, z + i);
  }
}

void ApplyPar7(const Par7Terms& t, std::size_t n, double* x, double* y, double* z) {
  const D d;
  const double* m = t.direction == DatumDirection::destinationToSource ? t.forward : t.reverse;
  const double kScale =
      t.direction == DatumDirection::destinationToSource ? 1 + t.scale : 1 - t.scale;
  // Rx, Ry, Rz as Cvt_WCXYZ2LCXYZExact reads them off the forward matrix.
  const double wx = t.forward[1 * 3 + 2], wy = t.forward[2 * 3 + 0], wz = t.forward[0 * 3 + 1];
  const double divisor = (1 + wx * wx + wy * wy + wz * wz) * (1 + t.scale);
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V X = hn::Load(d, x + i), Y = hn::Load(d, y + i), Z = hn::Load(d, z + i);
    V outX, outY, outZ;
    if (t.direction == DatumDirection::sourceToDestination) {
      const V rx = X - k(t.dx), ry = Y - k(t.dy), rz = Z - k(t.dz);
      const V dot = k(wx) * rx + k(wy) * ry + k(wz) * rz;
      outX = (rx + (k(wy) * rz - k(wz) * ry) + k(wx) * dot) / k(divisor);
      outY = (ry + (k(wz) * rx - k(wx) * rz) + k(wy) * dot) / k(divisor);
      outZ = (rz + (k(wx) * ry - k(wy) * rx) + k(wz) * dot) / k(divisor);
    } else {
      // The matrix product summed from 0 as CQaPar7Cvt::MatrixMult does.
      const V zero = hn::Zero(d);
      const V t0 = zero + k(m[0]) * X + k(m[1]) * Y + k(m[2]) * Z;
      const V t1 = zero + k(m[3]) * X + k(m[4]) * Y + k(m[5]) * Z;
      const V t2 = zero + k(m[6]) * X + k(m[7]) * Y + k(m[8]) * Z;
      if (t.direction == DatumDirection::destinationToSource) {
        outX = t0 * k(kScale) + k(t.dx);
        outY = t1 * k(kScale) + k(t.dy);
        outZ = t2 * k(kScale) + k(t.dz);
      } else {
        outX = t0 * k(kScale) - k(t.dx);
        outY = t1 * k(kScale) - k(t.dy);
        outZ = t2 * k(kScale) - k(t.dz);
      }
    }
    hn::Store(outX, d, x + i);
    hn::Store(outY, d, y + i);
    hn::Store(outZ, d, z + i);
  }
}

void TransverseMercatorForward(const TransverseMercatorTerms& t, std::size_t n, double* x,
                               double* y, std::uint8_t* verdict) {
  const D d;
  const double movedLon0 = t.lon0 < 0 ? t.lon0 + kTwoPiValue : t.lon0;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    V lon = hn::Load(d, x + i);
    const V lat = hn::Load(d, y + i);
    const M latitudeOut = hn::Or(lat<k(-kHalfPiValue), lat> k(kHalfPiValue));
    lon = hn::IfThenElse(lon > k(kPiValue), lon - k(kTwoPiValue), lon);
    const M outside = hn::Or(lon<k(t.lon0 - kHalfPiValue), lon> k(t.lon0 + kHalfPiValue));
    const V movedLon = hn::IfThenElse(lon < hn::Zero(d), lon + k(kTwoPiValue), lon);
    const M movedOutside =
        hn::Or(movedLon<k(movedLon0 - kHalfPiValue), movedLon> k(movedLon0 + kHalfPiValue));
    const M longitudeOut = hn::And(outside, movedOutside);

    V dl = lon - k(t.lon0);
    const M beyondSeries = hn::Abs(dl) > k(CQaGeoTrans::kSeriesLimit);
    dl = hn::IfThenElse(dl > k(kPiValue), dl - k(kTwoPiValue), dl);
    dl = hn::IfThenElse(dl < k(-kPiValue), dl + k(kTwoPiValue), dl);

    V s, c;
    SinCos(lat, s, c);
    const V tn = s / c;
    const V t2 = tn * tn, t4 = t2 * t2, t6 = t4 * t2;
    const V eta = k(t.ep2) * c * c;
    const V eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
    const V N = k(t.a) / hn::Sqrt(k(1) - k(t.e2) * s * s);
    const V c2 = c * c;
    const V Nck = N * c * k(t.scale);
    const V dl2 = dl * dl;
    const V arc = meridianArc(t, lat, s, c);

    const V n2 = Nck * s * k(0.5);
    const V n4 = Nck * s * c2 * (k(5) - t2 + k(9) * eta + k(4) * eta2) * k(1.0 / 24);
    const V n6 = Nck * s * c2 * c2 *
                 (k(61) - k(58) * t2 + t4 + k(270) * eta - k(330) * t2 * eta + k(445) * eta2 +
                  k(324) * eta3 - k(680) * t2 * eta2 + k(88) * eta4 - k(600) * t2 * eta3 -
                  k(192) * t2 * eta4) *
                 k(1.0 / 720);
    const V n8 =
        Nck * s * c2 * c2 * c2 * (k(1385) - k(3111) * t2 + k(543) * t4 - t6) * k(1.0 / 40320);
    const V northing = k(t.falseNorthing) + k(t.scale) * (arc - k(t.arcAtOrigin)) +
                       dl2 * (n2 + dl2 * (n4 + dl2 * (n6 + dl2 * n8)));

    const V e3 = Nck * c2 * (k(1) - t2 + eta) * k(1.0 / 6);
    const V e5 = Nck * c2 * c2 *
                 (k(5) - k(18) * t2 + t4 + k(14) * eta - k(58) * t2 * eta + k(13) * eta2 +
                  k(4) * eta3 - k(64) * t2 * eta2 - k(24) * t2 * eta3) *
                 k(1.0 / 120);
    const V e7 = Nck * c2 * c2 * c2 * (k(61) - k(479) * t2 + k(179) * t4 - t6) * k(1.0 / 5040);
    const V easting = k(t.falseEasting) + dl * (Nck + dl2 * (e3 + dl2 * (e5 + dl2 * e7)));

    hn::Store(easting, d, x + i);
    hn::Store(northing, d, y + i);
    storeVerdict(hn::Or(hn::Or(latitudeOut, longitudeOut), beyondSeries), hn::FirstN(d, 0),
                 verdict + i);
  }
}

void TransverseMercatorInverse(const TransverseMercatorTerms& t, std::size_t n, double* x,
                               double* y, std::uint8_t* verdict) {
  const D d;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V easting = hn::Load(d, x + i), northing = hn::Load(d, y + i);
    const M outOfPlane = hn::Or(hn::Or(easting<k(t.falseEasting - t.eastingRange), easting> k(
                                    t.falseEasting + t.eastingRange)),
                                hn::Or(northing<k(t.falseNorthing - t.northingRange), northing> k(
                                    t.falseNorthing + t.northingRange)));

    // Footpoint latitude: the rectifying-latitude start, then Newton steps lane
    // by lane until each lane's step is below the settling threshold.
    const V target = k(t.arcAtOrigin) + (northing - k(t.falseNorthing)) / k(t.scale);
    const V mu = (northing - k(t.falseNorthing)) * k(t.muPerNorthing) + k(t.muAtOrigin);
    V sinMu, cosMu;
    SinCos(mu, sinMu, cosMu);
    const EvenSines start = evenSines(sinMu, cosMu);
    const V delta0 = k(t.footpoint2) * start.s2 + k(t.footpoint4) * start.s4 +
                     k(t.footpoint6) * start.s6 + k(t.footpoint8) * start.s8;
    // sin δ and cos δ by their Taylor series for |δ| < kSmallCorrection, as the
    // scalar engine.
    const V x2 = delta0 * delta0;
    const V sinDelta = delta0 - delta0 * x2 * (k(1.0 / 6) - x2 * k(1.0 / 120));
    const V cosDelta = k(1) - x2 * (k(0.5) - x2 * k(1.0 / 24));
    V phi = mu + delta0;
    V s = sinMu * cosDelta + cosMu * sinDelta;
    V c = cosMu * cosDelta - sinMu * sinDelta;
    const M largeCorrection = hn::Not(hn::Abs(delta0) < k(kSmallCorrection));
    if (!hn::AllFalse(d, largeCorrection)) {
      V sinPhi, cosPhi;
      SinCos(phi, sinPhi, cosPhi);
      s = hn::IfThenElse(largeCorrection, sinPhi, s);
      c = hn::IfThenElse(largeCorrection, cosPhi, c);
    }
    M active = hn::Not(hn::FirstN(d, 0));
    M done = hn::FirstN(d, 0);
    V w = hn::Zero(d);
    for (int step = 0; step < kMaxFootpointSteps && !hn::AllFalse(d, active); ++step) {
      const V arc = meridianArc(t, phi, s, c);
      const V stepW = hn::Sqrt(k(1) - k(t.e2) * s * s);
      const V slope = k(t.e2) * s * c / stepW;
      const V delta = (target - arc) * (stepW * stepW * stepW) * k(t.inverseMeridionalRadius);
      phi = hn::IfThenElse(active, phi + delta, phi);
      const M settled = hn::And(active, hn::Abs(delta) < k(kFootpointSettled));
      const M moving = hn::AndNot(settled, active);
      // Usually the first step settles every lane: no new sine is needed then.
      V nextS = s, nextC = c;
      if (!hn::AllFalse(d, moving)) SinCos(phi, nextS, nextC);
      const V updatedS = s + c * delta;
      const V updatedC = c - s * delta;
      w = hn::IfThenElse(settled, stepW - slope * delta, w);
      s = hn::IfThenElse(settled, updatedS, hn::IfThenElse(moving, nextS, s));
      c = hn::IfThenElse(settled, updatedC, hn::IfThenElse(moving, nextC, c));
      done = hn::Or(done, settled);
      active = moving;
    }
    w = hn::IfThenElse(done, w, hn::Sqrt(k(1) - k(t.e2) * s * s));
    const V w2 = w * w;
    const V invC = k(1) / c;
    const V tn = s * invC;
    const V t2 = tn * tn, t4 = t2 * t2, t6 = t4 * t2;
    const V eta = k(t.ep2) * c * c;
    const V eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;

    V dE = easting - k(t.falseEasting);
    dE = hn::IfThenElseZero(hn::Not(hn::Abs(dE) < k(kOnCentralMeridianEasting)), dE);
    const V q = dE * w * k(t.inverseScaledA);
    const V q2 = q * q;

    const V tNoverR = tn * w2 * k(t.inverseOneMinusE2);
    const V l2 = tNoverR * k(1.0 / 2);
    const V l4 = tNoverR * (k(5) + k(3) * t2 + eta - k(4) * eta2 - k(9) * t2 * eta) * k(1.0 / 24);
    const V l6 = tNoverR *
                 (k(61) + k(90) * t2 + k(46) * eta + k(45) * t4 - k(252) * t2 * eta - k(3) * eta2 +
                  k(100) * eta3 - k(66) * t2 * eta2 - k(90) * t4 * eta + k(88) * eta4 +
                  k(225) * t4 * eta2 + k(84) * t2 * eta3 - k(192) * t2 * eta4) *
                 k(1.0 / 720);
    const V l8 = tNoverR * (k(1385) + k(3633) * t2 + k(4095) * t4 + k(1575) * t6) * k(1.0 / 40320);
    const V lat = phi - q2 * (l2 - q2 * (l4 - q2 * (l6 - q2 * l8)));

    const V m3 = (k(1) + k(2) * t2 + eta) * k(1.0 / 6);
    const V m5 = (k(5) + k(6) * eta + k(28) * t2 - k(3) * eta2 + k(8) * t2 * eta + k(24) * t4 -
                  k(4) * eta3 + k(4) * t2 * eta2 + k(24) * t2 * eta3) *
                 k(1.0 / 120);
    const V m7 = (k(61) + k(662) * t2 + k(1320) * t4 + k(720) * t6) * k(1.0 / 5040);
    const V dl = q * (k(1) - q2 * (m3 - q2 * (m5 - q2 * m7))) * invC;
    V lon = k(t.lon0) + dl;
    // Latitudes past a pole are folded back by the scalar engine; leave them to it.
    const M pastPole = hn::Or(lat > k(kHalfPiValue), lat < k(-kHalfPiValue));
    lon = hn::IfThenElse(lon > k(kTwoPiValue), lon - k(kTwoPiValue), lon);
    lon = hn::IfThenElse(lon < k(-kPiValue), lon + k(kTwoPiValue), lon);

    hn::Store(lon, d, x + i);
    hn::Store(lat, d, y + i);
    const M beyondSeries = hn::Abs(dl) > k(CQaGeoTrans::kSeriesLimit);
    storeVerdict(hn::Or(outOfPlane, beyondSeries), hn::AndNot(outOfPlane, pastPole), verdict + i);
  }
}

void LambertForward(const LambertTerms& t, std::size_t n, double* x, double* y,
                    std::uint8_t* verdict) {
  const D d;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V lon = hn::Load(d, x + i), lat = hn::Load(d, y + i);
    const M outOfRange = hn::Or(hn::Or(lat<k(-kHalfPiValue), lat> k(kHalfPiValue)),
                                hn::Or(lon<k(-kPiValue), lon> k(kTwoPiValue)));
    const M awayFromPole = hn::Abs(hn::Abs(lat) - k(kHalfPiValue)) > k(kAtPole);
    // ρ = ρ₀ exp(n (ln t(φ) - ln t₀)), ln tan(π/4 - φ/2) on the side of φ that
    // keeps its digits.
    V s, c;
    SinCos(lat, s, c);
    const V es = k(t.e) * s;
    const V logTan =
        hn::IfThenElse(s >= hn::Zero(d), Log(c / (k(1) + s)), hn::Neg(Log(c / (k(1) - s))));
    const V lnT = logTan + k(t.halfE) * Log((k(1) + es) / (k(1) - es));
    const V rho = hn::IfThenElseZero(awayFromPole, k(t.rho0) * Exp(k(t.n) * (lnT - k(t.lnT0))));
    // The pole away from the apex is at infinity.
    const M farPole = hn::AndNot(awayFromPole, lat * k(t.n) <= hn::Zero(d));
    V dl = lon - k(t.lon0);
    dl = hn::IfThenElse(dl > k(kPiValue), dl - k(kTwoPiValue), dl);
    dl = hn::IfThenElse(dl < k(-kPiValue), dl + k(kTwoPiValue), dl);
    V sinTheta, cosTheta;
    SinCos(k(t.n) * dl, sinTheta, cosTheta);
    hn::Store(rho * sinTheta + k(t.falseEasting), d, x + i);
    hn::Store(k(t.rho0) - rho * cosTheta + k(t.falseNorthing), d, y + i);
    storeVerdict(hn::Or(outOfRange, farPole), hn::FirstN(d, 0), verdict + i);
  }
}

void LambertInverse(const LambertTerms& t, std::size_t n, double* x, double* y,
                    std::uint8_t* verdict) {
  const D d;
  const double halfWidth = CLambert1SP::kPlaneHalfWidth;
  const double sign = t.n < 0 ? -1 : 1;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V easting = hn::Load(d, x + i), northing = hn::Load(d, y + i);
    const M outOfPlane = hn::Or(
        hn::Or(easting<k(t.falseEasting - halfWidth), easting> k(t.falseEasting + halfWidth)),
        hn::Or(northing<k(t.falseNorthing - halfWidth), northing> k(t.falseNorthing + halfWidth)));
    V dx = easting - k(t.falseEasting);
    V dy = k(t.rho0) - (northing - k(t.falseNorthing));
    V rho = hn::Sqrt(dx * dx + dy * dy);
    if (t.n < 0) {
      rho = hn::Neg(rho);
      dx = hn::Neg(dx);
      dy = hn::Neg(dy);
    }
    const M atApex = rho == hn::Zero(d);
    const V theta = Atan2(dx, dy);
    const V tn = k(t.t0) * Pow(rho / k(t.rho0), k(1 / t.n));

    // φ = χ + Σ c_k sin 2kχ from t = tan(π/4 - χ/2), Clenshaw's sum as
    // conformal_latitude::series.
    const V t2 = tn * tn;
    const V inv = k(1) / (k(1) + t2);
    const V sinChi = (k(1) - t2) * inv, cosChi = k(2) * tn * inv;
    const V x2 = k(2) * ((cosChi - sinChi) * (cosChi + sinChi));
    V b1 = hn::Zero(d), b2 = hn::Zero(d);
    for (int j = 5; j >= 0; --j) {
      const V b0 = k(t.chiToPhi[j]) + x2 * b1 - b2;
      b2 = b1;
      b1 = b0;
    }
    V phi = k(kHalfPiValue) - k(2) * Atan(tn) + b1 * (k(2) * sinChi * cosChi);
    V lon = theta / k(t.n) + k(t.lon0);

    // A value at a snap's edge is marginal (kMarginalShare).
    const auto nearEdge = [](V value, double edge) {
      return hn::Abs(hn::Abs(value) - k(edge)) < k(kMarginalShare * edge);
    };
    M marginal = hn::Or(nearEdge(phi, kSnapToZero), nearEdge(lon, kSnapToZero));
    marginal = hn::Or(marginal, nearEdge(hn::Abs(lon) - k(kPiValue), kSnapToAntimeridian));
    phi = hn::IfThenElseZero(hn::Not(hn::Abs(phi) < k(kSnapToZero)), phi);
    // fmax / fmin: a NaN gives the other operand.
    const auto fmax = [](V a, double b) { return hn::IfThenElse(a > k(b), a, k(b)); };
    const auto fmin = [](V a, double b) { return hn::IfThenElse(a < k(b), a, k(b)); };
    phi = fmin(fmax(phi, -kHalfPiValue), kHalfPiValue);
    lon = hn::IfThenElse(lon > k(kPiValue),
                         hn::IfThenElse(lon - k(kPiValue) < k(kSnapToAntimeridian), k(kPiValue),
                                        lon - k(kTwoPiValue)),
                         lon);
    lon = hn::IfThenElse(lon < k(-kPiValue),
                         hn::IfThenElse(hn::Abs(lon + k(kPiValue)) < k(kSnapToAntimeridian),
                                        k(-kPiValue), lon + k(kTwoPiValue)),
                         lon);
    lon = hn::IfThenElseZero(hn::Not(hn::Abs(lon) < k(kSnapToZero)), lon);
    lon = fmin(fmax(lon, -kPiValue), kPiValue);

    phi = hn::IfThenElse(atApex, k(sign * kHalfPiValue), phi);
    lon = hn::IfThenElse(atApex, k(t.lon0), lon);
    hn::Store(lon, d, x + i);
    hn::Store(phi, d, y + i);
    storeVerdict(outOfPlane, hn::AndNot(hn::Or(outOfPlane, atApex), marginal), verdict + i);
  }
}

bool AllFinite(std::size_t n, const double* x, const double* y, const double* z) {
  const D d;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const M finite =
        hn::And(hn::IsFinite(hn::Load(d, x + i)),
                hn::And(hn::IsFinite(hn::Load(d, y + i)), hn::IsFinite(hn::Load(d, z + i))));
    if (!hn::AllTrue(d, finite)) return false;
  }
  return true;
}

const char* KernelTarget() {
  return hwy::TargetName(HWY_TARGET);
}

}  // namespace qageocvt::batch::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace qageocvt::batch {

HWY_EXPORT(GeodeticToGeocentric);
HWY_EXPORT(GeocentricToGeodetic);
HWY_EXPORT(ApplyPar7);
HWY_EXPORT(TransverseMercatorForward);
HWY_EXPORT(TransverseMercatorInverse);
HWY_EXPORT(LambertForward);
HWY_EXPORT(LambertInverse);
HWY_EXPORT(AllFinite);
HWY_EXPORT(KernelTarget);

void geodeticToGeocentric(const EllipsoidTerms& terms, std::size_t n, double* x, double* y,
                          double* z) {
  HWY_DYNAMIC_DISPATCH(GeodeticToGeocentric)(terms, n, x, y, z);
}

void geocentricToGeodetic(const EllipsoidTerms& terms, std::size_t n, double* x, double* y,
                          double* z) {
  HWY_DYNAMIC_DISPATCH(GeocentricToGeodetic)(terms, n, x, y, z);
}

void applyPar7(const Par7Terms& terms, std::size_t n, double* x, double* y, double* z) {
  HWY_DYNAMIC_DISPATCH(ApplyPar7)(terms, n, x, y, z);
}

void transverseMercatorForward(const TransverseMercatorTerms& terms, std::size_t n, double* x,
                               double* y, std::uint8_t* verdict) {
  HWY_DYNAMIC_DISPATCH(TransverseMercatorForward)(terms, n, x, y, verdict);
}

void transverseMercatorInverse(const TransverseMercatorTerms& terms, std::size_t n, double* x,
                               double* y, std::uint8_t* verdict) {
  HWY_DYNAMIC_DISPATCH(TransverseMercatorInverse)(terms, n, x, y, verdict);
}

void lambertForward(const LambertTerms& terms, std::size_t n, double* x, double* y,
                    std::uint8_t* verdict) {
  HWY_DYNAMIC_DISPATCH(LambertForward)(terms, n, x, y, verdict);
}

void lambertInverse(const LambertTerms& terms, std::size_t n, double* x, double* y,
                    std::uint8_t* verdict) {
  HWY_DYNAMIC_DISPATCH(LambertInverse)(terms, n, x, y, verdict);
}

bool allFinite(std::size_t n, const double* x, const double* y, const double* z) {
  return HWY_DYNAMIC_DISPATCH(AllFinite)(n, x, y, z);
}

const char* kernelTarget() {
  return HWY_DYNAMIC_DISPATCH(KernelTarget)();
}

}  // namespace qageocvt::batch
#endif
