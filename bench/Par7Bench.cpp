// Seven-parameter transformation: ns per point in both directions beside PROJ's
// helmert (coordinate frame, small-angle form) in the same run, and the time to
// solve the parameters from control points with and without gross-error
// rejection: the 2-sigma rule and data snooping side by side.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <memory>
#include <random>
#include <vector>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>

#include "datum/Par7Solver.h"
#include "geocvt/GeoConstants.h"

namespace {

constexpr double kPar[7] = {-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6};
constexpr double kArcSecondsPerRadian = 206264.80624709636;
constexpr std::size_t kBatch = 1024;

// Points on the earth's surface over a 2 x 2 degree block near Beijing.
std::vector<tagDPT3D> surfacePoints(std::size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> lon(115.5, 117.5), lat(39.0, 41.0), h(0, 1500);
  const CQaGeoCvt wgs84;
  std::vector<tagDPT3D> points(n);
  for (tagDPT3D& p : points)
    wgs84.Cvt_LBH2CXYZ(lon(random) * qageocvt::kDegToRad, lat(random) * qageocvt::kDegToRad,
                       h(random), &p.x, &p.y, &p.z);
  return points;
}

CQaPar7Cvt parameters() {
  CQaPar7Cvt cvt;
  cvt.Set_Cvt_Par(kPar[0], kPar[1], kPar[2], kPar[3], kPar[4], kPar[5], kPar[6]);
  return cvt;
}

enum Direction { kForward, kReverse, kReverseExact };

// Ours on a batch of surface points, forward (LC -> WC), the first-order reverse
// or the exact reverse.
void Par7Convert(benchmark::State& state, Direction direction) {
  const bool forward = direction == kForward;
  const auto points = surfacePoints(kBatch, forward ? 1 : 2);
  const CQaPar7Cvt cvt = parameters();
  for (auto _ : state) {
    for (const tagDPT3D& p : points) {
      double X, Y, Z;
      if (forward)
        cvt.Cvt_LCXYZ2WCXYZ(p.x, p.y, p.z, &X, &Y, &Z);
      else if (direction == kReverse)
        cvt.Cvt_WCXYZ2LCXYZ(p.x, p.y, p.z, &X, &Y, &Z);
      else
        cvt.Cvt_WCXYZ2LCXYZExact(p.x, p.y, p.z, &X, &Y, &Z);
      benchmark::DoNotOptimize(X);
      benchmark::DoNotOptimize(Y);
      benchmark::DoNotOptimize(Z);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK_CAPTURE(Par7Convert, Forward, kForward);
BENCHMARK_CAPTURE(Par7Convert, Reverse, kReverse);
BENCHMARK_CAPTURE(Par7Convert, ReverseExact, kReverseExact);

// PROJ's helmert on the same points, one proj_trans call per point.
void ProjHelmert(benchmark::State& state, PJ_DIRECTION direction) {
  const auto points = surfacePoints(kBatch, 3);
  char definition[512];
  std::snprintf(definition, sizeof definition,
                "+proj=helmert +convention=coordinate_frame +x=%.17g +y=%.17g +z=%.17g "
                "+rx=%.17g +ry=%.17g +rz=%.17g +s=%.17g",
                kPar[0], kPar[1], kPar[2], kPar[3] * kArcSecondsPerRadian,
                kPar[4] * kArcSecondsPerRadian, kPar[5] * kArcSecondsPerRadian, kPar[6] * 1e6);
  std::unique_ptr<PJ, PJ* (*)(PJ*)> pj(proj_create(PJ_DEFAULT_CTX, definition), &proj_destroy);
  if (!pj) {
    state.SkipWithError("PROJ refused the helmert definition");
    return;
  }
  for (auto _ : state) {
    for (const tagDPT3D& p : points) {
      const PJ_COORD c = proj_trans(pj.get(), direction, proj_coord(p.x, p.y, p.z, 0));
      benchmark::DoNotOptimize(c);
    }
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK_CAPTURE(ProjHelmert, Forward, PJ_FWD);
BENCHMARK_CAPTURE(ProjHelmert, Inverse, PJ_INV);

// Control points whose WC coordinates carry noise: Gaussian (sigma 1 cm per
// axis), or uniform within +-5 mm, as coordinates rounded to the centimetre have.
enum Noise { kGaussian = 0, kRounded = 1 };

struct ControlPoints {
  std::vector<tagDPT3D> lc, wc;
};

ControlPoints controlPoints(std::size_t n, Noise kind) {
  ControlPoints points{surfacePoints(n, 4), {}};
  const CQaPar7Cvt cvt = parameters();
  std::mt19937 random(5);
  std::normal_distribution<double> gaussian(0, 0.01);
  std::uniform_real_distribution<double> uniform(-0.005, 0.005);
  auto noise = [&] { return kind == kGaussian ? gaussian(random) : uniform(random); };
  for (const tagDPT3D& p : points.lc) {
    tagDPT3D w{};
    cvt.Cvt_LCXYZ2WCXYZ(p.x, p.y, p.z, &w.x, &w.y, &w.z);
    points.wc.push_back({w.x + noise(), w.y + noise(), w.z + noise()});
  }
  return points;
}

// Arguments: number of points, detect (0 or 1), noise kind. The rejection's
// two-sigma test on the absolute residuals drops points as long as one exceeds
// twice the deviation: with Gaussian noise that is nearly every pass, so the
// passes grow with the number of points (the cost about quadratically); with
// uniform noise no residual exceeds the bound and one pass suffices.
void Par7Solve(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const int detect = static_cast<int>(state.range(1));
  const ControlPoints points =
      controlPoints(static_cast<std::size_t>(n), static_cast<Noise>(state.range(2)));
  int passes = 0;
  for (auto _ : state) {
    qageocvt::CPar7Solver solver;
    double result[7];
    solver.SolvePar7(points.lc.data(), points.wc.data(), n, result, detect);
    benchmark::DoNotOptimize(result);
    passes = solver.passes();
  }
  state.counters["passes"] = passes;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Par7Solve)
    ->ArgNames({"points", "detect", "noise"})
    ->ArgsProduct({{10, 1000, 100000}, {0}, {kGaussian}})
    ->ArgsProduct({{10, 1000, 100000}, {1}, {kRounded}})
    ->ArgsProduct({{10, 1000, 10000}, {1}, {kGaussian}})
    ->Unit(benchmark::kMicrosecond);

// Data snooping on the same points (critical value 3.29): a pass drops one point
// only when its normalised residual exceeds the critical value, so with Gaussian
// noise about one pass per thousand observations (the false alarms that alpha =
// 0.001 allows), each pass linear in the number of points.
void Par7SolveSnooping(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const ControlPoints points =
      controlPoints(static_cast<std::size_t>(n), static_cast<Noise>(state.range(1)));
  int passes = 0;
  for (auto _ : state) {
    qageocvt::CPar7Solver solver;
    double result[7];
    solver.SolveBySnooping(points.lc.data(), points.wc.data(), n, result, 3.29);
    benchmark::DoNotOptimize(result);
    passes = solver.passes();
  }
  state.counters["passes"] = passes;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(Par7SolveSnooping)
    ->ArgNames({"points", "noise"})
    ->ArgsProduct({{10, 1000, 10000}, {kGaussian}})
    ->ArgsProduct({{10, 1000, 100000}, {kRounded}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
