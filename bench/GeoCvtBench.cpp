// Time per point of the converter's operations beside PROJ's equivalent
// (proj_trans per point) in the same run. Run:
//   build/default/bench/geocvt_bench
#include <benchmark/benchmark.h>
#include <proj.h>
#include <qageocvt/QaGeoCvt.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "ComparisonReporter.h"

namespace {

constexpr double kDeg = 3.141592653589793 / 180;
constexpr int kPoints = 4096;

// The inverse runs reuse these three slots for easting, northing and height, for geocentric X, Y,
// Z or for east, north, up; they are then all metres.
struct Geodetic {
  double lon, lat, h;  // radians, radians, metres
};

// Points spread over a UTM zone / Lambert area around (lon0, lat0).
std::vector<Geodetic> geodeticPoints(double lon0Deg, double lat0Deg, double spreadDeg) {
  std::vector<Geodetic> points;
  // The fixed seed makes each call with the same centre and spread return the same points, so both
  // partners of a pair convert identical input.
  unsigned seed = 12345;
  auto next = [&seed] {
    // The unsigned product wraps modulo 2^32, which is well defined, and bits 8 to 23 of it give a
    // value from -0.5 to 0.5.
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 8) & 0xffff) / 65535.0 - 0.5;
  };
  // With centre 117 and spread 2.5 the longitude is 117 + 5 * (-0.5 to 0.5), so 114.5 to 119.5
  // degrees; the height runs from -400 to 600 m. The braces fix the order of the three draws.
  for (int i = 0; i < kPoints; ++i)
    points.push_back({(lon0Deg + 2 * spreadDeg * next()) * kDeg,
                      (lat0Deg + 2 * spreadDeg * next()) * kDeg, 100 + 1000 * next()});
  return points;
}

class Proj {
 public:
  // A definition that PROJ rejects leaves m_pj null, so callers test get() before they convert.
  explicit Proj(const char* definition)
      : m_ctx(proj_context_create()), m_pj(proj_create(m_ctx, definition)) {}
  ~Proj() {
    proj_destroy(m_pj);
    proj_context_destroy(m_ctx);
  }
  PJ* get() const { return m_pj; }

 private:
  // Declared before m_pj because members are initialised in this order and proj_create needs the
  // context.
  PJ_CONTEXT* m_ctx;
  PJ* m_pj;
};

// The meridian, false easting and scale here have to agree with the PROJ strings below, or a pair
// would time different conversions: 4 goes with kLcc, 3 with kUtm.
CQaGeoCvt makeConverter(int projection) {
  CQaGeoCvt cvt;
  if (projection == 4)
    cvt.Set_Cvt_Par(0, 4, 6378137, 0, 0, 105 * kDeg, 0, 0, 2500000047, 0, nullptr);
  else
    cvt.Set_Cvt_Par(0, projection, 0, 0, 0, 117 * kDeg, 500000, 0, 0.9996, 0, nullptr);
  return cvt;
}

// Call this after the timing loop, with a count taken just before it, so that building the input
// is not charged to the points. One iteration converts the whole batch, hence the division by
// iterations times kPoints: 8192 allocations in 2 iterations make 1 per point.
void finish(benchmark::State& state, std::size_t allocationsBefore) {
  state.counters["points"] = kPoints;
  state.counters["allocs/pt"] = benchmark::Counter(
      static_cast<double>(qageocvt::bench::allocationCount() - allocationsBefore) /
      (static_cast<double>(state.iterations()) * kPoints));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

// --- ours -------------------------------------------------------------------

enum class Op { toProjected, fromProjected, toGeocentric, fromGeocentric };

void runOurs(benchmark::State& state, int projection, Op op) {
  const CQaGeoCvt cvt = makeConverter(projection);
  // Centre and spread must equal the last three arguments of the matching runProj registration.
  const auto geo = geodeticPoints(projection == 4 ? 105 : 117, projection == 4 ? 36 : 35,
                                  projection == 4 ? 10 : 2.5);
  std::vector<Geodetic> input = geo;
  // An inverse needs projected or geocentric input, made here by our own forward conversion
  // outside the timed loop. The other two operations keep the geodetic copy.
  for (std::size_t i = 0; i < geo.size(); ++i) {
    if (op == Op::fromProjected)
      cvt.Cvt_LBH2Prj(geo[i].lon, geo[i].lat, geo[i].h, &input[i].lon, &input[i].lat, &input[i].h);
    if (op == Op::fromGeocentric)
      cvt.Cvt_LBH2CXYZ(geo[i].lon, geo[i].lat, geo[i].h, &input[i].lon, &input[i].lat, &input[i].h);
  }
  const std::size_t before = qageocvt::bench::allocationCount();
  for (auto _ : state) {
    for (const Geodetic& p : input) {
      double a, b, c;
      // The choice is made for each point, so its small cost is part of the measured time; op
      // stays the same for the whole run.
      switch (op) {
        case Op::toProjected:
          cvt.Cvt_LBH2Prj(p.lon, p.lat, p.h, &a, &b, &c);
          break;
        case Op::fromProjected:
          cvt.Cvt_Prj2LBH(p.lon, p.lat, p.h, &a, &b, &c);
          break;
        case Op::toGeocentric:
          cvt.Cvt_LBH2CXYZ(p.lon, p.lat, p.h, &a, &b, &c);
          break;
        case Op::fromGeocentric:
          cvt.Cvt_CXYZ2LBH(p.lon, p.lat, p.h, &a, &b, &c);
          break;
      }
      // Without a use of the results the compiler could drop the conversions.
      benchmark::DoNotOptimize(a);
      benchmark::DoNotOptimize(b);
      benchmark::DoNotOptimize(c);
    }
  }
  finish(state, before);
}

void runOursTangentPlane(benchmark::State& state, bool inverse) {
  const auto geo = geodeticPoints(114.3, 30.5, 0.05);
  // The same origin as in kTopocentric; change both together.
  const double L0 = 114.3 * kDeg, B0 = 30.5 * kDeg, H0 = 20;
  std::vector<Geodetic> enu = geo;
  for (std::size_t i = 0; i < geo.size(); ++i)
    CQaGeoCvt::Cvt_LBH2TPC_WGS84(geo[i].lon, geo[i].lat, geo[i].h, L0, B0, H0, &enu[i].lon,
                                 &enu[i].lat, &enu[i].h);
  const std::size_t before = qageocvt::bench::allocationCount();
  for (auto _ : state) {
    for (std::size_t i = 0; i < geo.size(); ++i) {
      double a, b, c;
      // The first B0, H0 pair stands where tpc2lbh in LiteralAlgorithms.cpp takes its starting
      // latitude and height; the second belongs to the origin.
      if (inverse)
        CQaGeoCvt::Cvt_TPC2LBH_WGS84(enu[i].lon, enu[i].lat, enu[i].h, B0, H0, L0, B0, H0, &a, &b,
                                     &c);
      else
        CQaGeoCvt::Cvt_LBH2TPC_WGS84(geo[i].lon, geo[i].lat, geo[i].h, L0, B0, H0, &a, &b, &c);
      benchmark::DoNotOptimize(a);
      benchmark::DoNotOptimize(b);
      benchmark::DoNotOptimize(c);
    }
  }
  finish(state, before);
}

// --- PROJ -------------------------------------------------------------------

void runProj(benchmark::State& state, const char* definition, PJ_DIRECTION direction, double lon0,
             double lat0, double spread) {
  // Built before the loop, so parsing the definition is not timed.
  const Proj proj(definition);
  if (!proj.get()) {
    state.SkipWithError("PROJ rejected the definition");
    return;
  }
  const auto geo = geodeticPoints(lon0, lat0, spread);
  std::vector<PJ_COORD> input;
  for (const Geodetic& p : geo) {
    PJ_COORD c = proj_coord(p.lon, p.lat, p.h, 0);
    // The inverse input comes from the same PJ run forward, so it lies on the very projection that
    // is then inverted.
    if (direction == PJ_INV) c = proj_trans(proj.get(), PJ_FWD, c);
    input.push_back(c);
  }
  const std::size_t before = qageocvt::bench::allocationCount();
  for (auto _ : state) {
    for (const PJ_COORD& c : input) benchmark::DoNotOptimize(proj_trans(proj.get(), direction, c));
  }
  finish(state, before);
}

// Zone 50 has its central meridian at 6 * 50 - 183 = 117 degrees, the one makeConverter sets.
constexpr const char* kUtm = "+proj=utm +zone=50 +ellps=WGS84";
constexpr const char* kLcc = "+proj=lcc +ellps=WGS84 +lat_0=0 +lon_0=105 +lat_1=25 +lat_2=47";
constexpr const char* kCart = "+proj=cart +ellps=WGS84";
// Forward goes from geodetic to geocentric and on to the local east, north, up frame; PJ_INV runs
// the steps backwards.
constexpr const char* kTopocentric =
    "+proj=pipeline +step +proj=cart +ellps=WGS84 "
    "+step +proj=topocentric +ellps=WGS84 +lon_0=114.3 +lat_0=30.5 +h_0=20";

}  // namespace

// The names pair "X/ours" with "X/proj" for the ratio table.
// clang-format off
BENCHMARK_CAPTURE(runOurs, utm_LBH2Prj/ours, 3, Op::toProjected);
BENCHMARK_CAPTURE(runProj, utm_LBH2Prj/proj, kUtm, PJ_FWD, 117, 35, 2.5);
BENCHMARK_CAPTURE(runOurs, utm_Prj2LBH/ours, 3, Op::fromProjected);
BENCHMARK_CAPTURE(runProj, utm_Prj2LBH/proj, kUtm, PJ_INV, 117, 35, 2.5);
BENCHMARK_CAPTURE(runOurs, lambert_LBH2Prj/ours, 4, Op::toProjected);
BENCHMARK_CAPTURE(runProj, lambert_LBH2Prj/proj, kLcc, PJ_FWD, 105, 36, 10);
BENCHMARK_CAPTURE(runOurs, lambert_Prj2LBH/ours, 4, Op::fromProjected);
BENCHMARK_CAPTURE(runProj, lambert_Prj2LBH/proj, kLcc, PJ_INV, 105, 36, 10);
// Projection 3 matters here mainly for the points: it selects those around 117, 35 that the kCart
// run uses too.
BENCHMARK_CAPTURE(runOurs, LBH2CXYZ/ours, 3, Op::toGeocentric);
BENCHMARK_CAPTURE(runProj, LBH2CXYZ/proj, kCart, PJ_FWD, 117, 35, 2.5);
BENCHMARK_CAPTURE(runOurs, CXYZ2LBH/ours, 3, Op::fromGeocentric);
BENCHMARK_CAPTURE(runProj, CXYZ2LBH/proj, kCart, PJ_INV, 117, 35, 2.5);
BENCHMARK_CAPTURE(runOursTangentPlane, LBH2TPC/ours, false);
BENCHMARK_CAPTURE(runProj, LBH2TPC/proj, kTopocentric, PJ_FWD, 114.3, 30.5, 0.05);
BENCHMARK_CAPTURE(runOursTangentPlane, TPC2LBH/ours, true);
BENCHMARK_CAPTURE(runProj, TPC2LBH/proj, kTopocentric, PJ_INV, 114.3, 30.5, 0.05);
// clang-format on

int main(int argc, char** argv) {
  return qageocvt::bench::runWithComparison(argc, argv);
}
