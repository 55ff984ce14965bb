// The batch kernels, compiled once per Highway target and chosen at run time
// (hwy/foreach_target.h with HWY_DYNAMIC_DISPATCH). Each kernel runs the scalar
// engines' own formulas (the *-inl.h headers of geocvt/ and datum/) on the
// target's vector kit (simd/VectorKit-inl.h); what a kernel adds is said where
// it does so. Unlike
// the rest of the library the file lets the compiler fuse a product and a sum
// into one rounding on the targets with FMA (12 to 15 % faster): the kernels
// agree with the scalar classes within BatchAgreementTest's tolerances, not to
// the bit. The arctangent's exact remainders are written as explicit fused
// operations and do not depend on it.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "transform/BatchKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include "geocvt/GeodeticLatitude-inl.h"
#include "geocvt/LambertConic-inl.h"
#include "geocvt/PlaneRange-inl.h"
#include "geocvt/TransverseMercatorSeries-inl.h"
#include "simd/VectorKit-inl.h"
#include "transform/BatchKernels.h"

HWY_BEFORE_NAMESPACE();
namespace qageocvt::batch::HWY_NAMESPACE {
using namespace qageocvt::simd::HWY_NAMESPACE;
namespace plane_range = qageocvt::HWY_NAMESPACE::plane_range;
namespace transverse_mercator = qageocvt::HWY_NAMESPACE::transverse_mercator;
namespace geodetic_latitude = qageocvt::HWY_NAMESPACE::geodetic_latitude;
namespace lambert = qageocvt::HWY_NAMESPACE::lambert;
namespace {

// A lane whose snap to a round value is decided by less than this share of the
// threshold could decide the other way with the scalar elementary functions
// (which differ by an ulp): it is left to the scalar engine.
constexpr double kMarginalShare = 1e-5;

using M = hn::Mask<D>;

V k(double value) {
  return hn::Set(D(), value);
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
  const geodetic_latitude::Shape shape{t.a, t.b, t.e2};
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const auto point = geodetic_latitude::geocentric<VectorKit>(
        shape, hn::Load(d, x + i), hn::Load(d, y + i), hn::Load(d, z + i));
    hn::Store(point.x, d, x + i);
    hn::Store(point.y, d, y + i);
    hn::Store(point.z, d, z + i);
  }
}

void GeocentricToGeodetic(const EllipsoidTerms& t, std::size_t n, double* x, double* y, double* z) {
  const D d;
  const geodetic_latitude::Shape shape{t.a, t.b, t.e2};
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V X = hn::Load(d, x + i), Y = hn::Load(d, y + i), Z = hn::Load(d, z + i);
    const V p2 = X * X + Y * Y;
    const auto normal = geodetic_latitude::normal<VectorKit>(shape, hn::Sqrt(p2), p2, Z);
    const V H = geodetic_latitude::height<VectorKit>(shape, p2, Z, normal);
    const V L = VectorKit::atan2(Y, X);
    const V B = VectorKit::atanOfRatio(normal.z, normal.q);
    const auto axis = geodetic_latitude::onPolarAxis<VectorKit>(shape, Z);
    const M onAxis = p2 == hn::Zero(d);
    hn::Store(L, d, x + i);
    hn::Store(hn::IfThenElse(onAxis, axis.latitude, B), d, y + i);
    hn::Store(hn::IfThenElse(onAxis, axis.height, H), d, z + i);
  }
}

void TransverseMercatorForward(const TransverseMercatorTerms& t, std::size_t n, double* x,
                               double* y, std::uint8_t* verdict) {
  const D d;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V lon = hn::Load(d, x + i), lat = hn::Load(d, y + i);
    const auto input = transverse_mercator::forwardInput<VectorKit>(t, lat, lon);
    const auto plane = transverse_mercator::forwardSeries<VectorKit>(t, lat, input.dl);
    hn::Store(plane.easting, d, x + i);
    hn::Store(plane.northing, d, y + i);
    storeVerdict(hn::Or(hn::Or(input.latitudeOut, input.longitudeOut), input.beyondSeries),
                 VectorKit::none(), verdict + i);
  }
}

void TransverseMercatorInverse(const TransverseMercatorTerms& t, std::size_t n, double* x,
                               double* y, std::uint8_t* verdict) {
  const D d;
  const PlaneRange range{t.falseEasting, t.falseNorthing, t.eastingRange, t.northingRange};
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V easting = hn::Load(d, x + i), northing = hn::Load(d, y + i);
    const auto outside = plane_range::outside<VectorKit>(range, easting, northing);
    const M outOfPlane = hn::Or(outside.easting, outside.northing);
    const auto point = transverse_mercator::inverseSeries<VectorKit>(t, easting, northing);
    // The engine folds a latitude carried past a pole back over it
    // (CQaGeoTrans::foldOverPole); such lanes are left to it. The others only
    // need the fold's last step.
    const M pastPole = hn::Or(point.lat > k(kHalfPi), point.lat < k(-kHalfPi));
    hn::Store(transverse_mercator::withinTurn<VectorKit>(point.lon), d, x + i);
    hn::Store(point.lat, d, y + i);
    storeVerdict(hn::Or(outOfPlane, point.beyondSeries), hn::AndNot(outOfPlane, pastPole),
                 verdict + i);
  }
}

void LambertForward(const LambertTerms& t, std::size_t n, double* x, double* y,
                    std::uint8_t* verdict) {
  const D d;
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V lon = hn::Load(d, x + i), lat = hn::Load(d, y + i);
    const auto outside = lambert::geodeticOutside<VectorKit>(lat, lon);
    const auto plane = lambert::forward<VectorKit>(t, lat, lon);
    hn::Store(plane.easting, d, x + i);
    hn::Store(plane.northing, d, y + i);
    storeVerdict(hn::Or(hn::Or(outside.latitude, outside.longitude), plane.farPole),
                 VectorKit::none(), verdict + i);
  }
}

void LambertInverse(const LambertTerms& t, std::size_t n, double* x, double* y,
                    std::uint8_t* verdict) {
  const D d;
  const double halfWidth = CLambert1SP::kPlaneHalfWidth;
  const PlaneRange range{t.falseEasting, t.falseNorthing, halfWidth, halfWidth};
  for (std::size_t i = 0; i < n; i += hn::Lanes(d)) {
    const V easting = hn::Load(d, x + i), northing = hn::Load(d, y + i);
    const auto outside = plane_range::outside<VectorKit>(range, easting, northing);
    const M outOfPlane = hn::Or(outside.easting, outside.northing);
    const auto raw = lambert::inverse<VectorKit>(t, easting, northing);
    // Unlike the engine, a lane whose value lies at a snap's edge (within
    // kMarginalShare of it) is left to the engine: its elementary functions
    // could decide the snap the other way.
    const auto nearEdge = [](V value, double edge) {
      return hn::Abs(hn::Abs(value) - k(edge)) < k(kMarginalShare * edge);
    };
    M marginal =
        hn::Or(nearEdge(raw.lat, lambert::kSnapToZero), nearEdge(raw.lon, lambert::kSnapToZero));
    marginal = hn::Or(marginal, nearEdge(hn::Abs(raw.lon) - k(kPi), lambert::kSnapToAntimeridian));
    const auto point = lambert::finish<VectorKit>(t, raw);
    hn::Store(point.lon, d, x + i);
    hn::Store(point.lat, d, y + i);
    storeVerdict(outOfPlane, hn::AndNot(hn::Or(outOfPlane, raw.atApex), marginal), verdict + i);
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
