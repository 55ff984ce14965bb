// Height queries of CQaAltCvt (one query per iteration: the time column is ns per
// query) beside PROJ's vgridshift on the same grid (GTX),
// and the time and peak memory to build a grid from control points.
#include <benchmark/benchmark.h>
#include <proj.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "height/GridFromControlPoints.h"
#include "height/GtxFile.h"
#include "support/GtxFile.h"

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr int kQueries = 4096;

// A 601 x 501 grid over 6 x 5 degrees with a smooth surface of corrections.
struct QueryGrid {
  static constexpr int nLon = 601, nLat = 501;
  static constexpr double lon0 = 112.0, lat0 = 36.0, dLon = 0.01, dLat = 0.01;
  std::vector<float> values;
  std::vector<double> lon, lat;  // query points, degrees
  std::string folder;

  QueryGrid() {
    values.resize(static_cast<std::size_t>(nLon) * nLat);
    for (int j = 0; j < nLat; ++j)
      for (int i = 0; i < nLon; ++i)
        values[static_cast<std::size_t>(j) * nLon + i] =
            static_cast<float>(-10 + 3 * std::sin(0.01 * i) * std::cos(0.013 * j));
    std::mt19937 random(3);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int k = 0; k < kQueries; ++k) {
      lon.push_back(lon0 + u(random) * (nLon - 1) * dLon * 0.999);
      lat.push_back(lat0 + u(random) * (nLat - 1) * dLat * 0.999);
    }
    char name[] = "/tmp/qageocvt-bench-XXXXXX";
    folder = ::mkdtemp(name) ? name : "/tmp";
    qageocvt::writeGtxFile(folder + "/bench.gtx", {lon0, lat0, dLon, dLat, nLon, nLat, values});
  }
  ~QueryGrid() {
    std::remove((folder + "/bench.gtx").c_str());
    ::rmdir(folder.c_str());
  }
};

const QueryGrid& queryGrid() {
  static const QueryGrid grid;
  return grid;
}

void BM_HeightQuery_QaAltCvt(benchmark::State& state) {
  const QueryGrid& q = queryGrid();
  std::vector<float> values = q.values;
  CQaAltCvt grid;
  grid.Set_Cvt_Par(q.lon0, q.lat0, q.dLon, q.dLat, q.nLon, q.nLat, values.data());
  std::size_t k = 0;
  for (auto _ : state) {
    double out = 0;
    grid.Cvt_Geo2Alt(q.lon[k] * kDegToRad, q.lat[k] * kDegToRad, 100.0, &out);
    benchmark::DoNotOptimize(out);
    k = (k + 1) % kQueries;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeightQuery_QaAltCvt);

void BM_HeightQuery_ProjVgridshift(benchmark::State& state) {
  const QueryGrid& q = queryGrid();
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = qageocvt::test::createVgridshift(ctx, q.folder, "bench.gtx");
  if (pj == nullptr) {
    state.SkipWithError("PROJ cannot open the GTX grid");
    proj_context_destroy(ctx);
    return;
  }
  std::size_t k = 0;
  for (auto _ : state) {
    const PJ_COORD out =
        proj_trans(pj, PJ_FWD, proj_coord(q.lon[k] * kDegToRad, q.lat[k] * kDegToRad, 100.0, 0));
    benchmark::DoNotOptimize(out);
    k = (k + 1) % kQueries;
  }
  state.SetItemsProcessed(state.iterations());
  proj_destroy(pj);
  proj_context_destroy(ctx);
}
BENCHMARK(BM_HeightQuery_ProjVgridshift);

// Control points spread over a 50 km x 50 km block of UTM zone 50N with a
// smooth correction; the grid spacing is 100 m (a 500 x 500 node grid).
std::vector<qageocvt::HeightControlPoint> controlPoints(int count) {
  std::mt19937 random(static_cast<unsigned>(count));
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::vector<qageocvt::HeightControlPoint> points;
  points.reserve(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const double e = 400000 + 50000 * u(random), n = 4400000 + 50000 * u(random);
    const double h = 50 + 100 * u(random);
    const double correction = -10 + 0.00002 * (e - 400000) - 0.00001 * (n - 4400000);
    points.push_back({"P" + std::to_string(k), e, n, h, h - correction});
  }
  return points;
}

CQaGeoCvt utm50() {
  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 3, 6378137.0, 6356752.314245179, 0, 117 * kDegToRad, 500000, 0, 0.9996, 0,
                  nullptr);
  return cvt;
}

// Peak resident memory (MiB) of a child process that builds the grid once, and
// of one that only holds the points: their difference is the build's own peak.
double childPeakMiB(const std::vector<qageocvt::HeightControlPoint>& points, bool build) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (build) {
      CQaAltCvt grid;
      const auto result = qageocvt::buildGridFromControlPoints(points, utm50(), 100, 100, &grid);
      ::_exit(result.status == qageocvt::GridBuildStatus::built ? 0 : 1);
    }
    ::_exit(0);
  }
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss / 1024.0;
}

void BM_GridBuild(benchmark::State& state) {
  const std::vector<qageocvt::HeightControlPoint> points =
      controlPoints(static_cast<int>(state.range(0)));
  const CQaGeoCvt cvt = utm50();
  for (auto _ : state) {
    state.PauseTiming();
    CQaAltCvt grid;
    state.ResumeTiming();
    const auto result = qageocvt::buildGridFromControlPoints(points, cvt, 100, 100, &grid);
    if (result.status != qageocvt::GridBuildStatus::built) state.SkipWithError("no grid");
    benchmark::DoNotOptimize(grid);
  }
  state.counters["points"] = static_cast<double>(state.range(0));
  state.counters["peak_rss_MiB"] = childPeakMiB(points, true);
  state.counters["points_only_rss_MiB"] = childPeakMiB(points, false);
}
BENCHMARK(BM_GridBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
