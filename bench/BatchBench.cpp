// The Transformer's batch path per point beside PROJ's proj_trans_generic on the
// same arrays, and beside the machine's floor for each step (VectorFloor: only
// the step's vector sincos / atan2 calls). Each step is timed as a kernel on
// its own (what PROJ's single operation does) and the whole chain Beijing54
// Gauss-Kruger -> seven parameters -> WGS84 UTM as the Transformer runs it, on
// one thread and on two. Run, with the machine otherwise idle:
//   build/default/bench/batch_bench --benchmark_repetitions=3
// --highway_target=AVX2 (any target name the CPU runs) times the kernels on that
// target instead of the best, as on a machine without AVX-512.
#include <benchmark/benchmark.h>
#include <proj.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaPar7Cvt.h>
#include <qageocvt/Transformer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <hwy/aligned_allocator.h>
#include <hwy/targets.h>

#include "AllocationCounter.h"
#include "ComparisonReporter.h"
#include "VectorFloor.h"
#include "geocvt/EngineAccess.h"
#include "height/GtxFile.h"
#include "transform/BatchKernels.h"
#include "transform/GridKernel.h"

namespace {

namespace batch = qageocvt::batch;
using qageocvt::EngineAccess;

// Arguments that enter the library in radians go through this factor, so the points here stay
// written in degrees.
constexpr double kDeg = 3.141592653589793 / 180;
// One array of 4096 doubles takes 32 KiB, 96 KiB for x, y and z together; the thread rows use
// 262144 points, 6 MiB in the three arrays.
constexpr std::size_t kPoints = 4096;
constexpr std::size_t kThreadPoints = 1 << 18;

// Dx .. Scale of the library's seven-parameter example (Beijing54 -> WGS84).
constexpr double kPar7[7] = {-15.79619659390301,    154.3970684716478,    82.30098346015438,
                             -5.799612076890548e-6, 4.300463002997890e-6, -9.700228102778958e-6,
                             -2.799578358136934e-6};

// Projection 4 has a branch of its own that fixes the central meridian at 105 degrees and the
// offsets at 0, and uses neither lon0Deg nor scale. Its constants have to agree with kLcc in
// setup, or the two sides would time different conversions.
CQaGeoCvt system(int ellipsoid, int projection, double lon0Deg, double scale) {
  CQaGeoCvt cvt;
  if (projection == 4)
    cvt.Set_Cvt_Par(ellipsoid, 4, 6378137, 0, 0, 105 * kDeg, 0, 0, 2500000047, 0, nullptr);
  else
    cvt.Set_Cvt_Par(ellipsoid, projection, 0, 0, 0, lon0Deg * kDeg, 500000, 0, scale, 0, nullptr);
  return cvt;
}

// Three separate coordinate arrays, as the kernels take them. The memory is uninitialised until
// filled, and the type can only be moved. The initialisers use count rather than n, because n is
// declared last and is not yet set when the pointers are made.
struct Arrays {
  hwy::AlignedFreeUniquePtr<double[]> x, y, z;
  std::size_t n;
  explicit Arrays(std::size_t count)
      : x(hwy::AllocateAligned<double>(count)),
        y(hwy::AllocateAligned<double>(count)),
        z(hwy::AllocateAligned<double>(count)),
        n(count) {}
  // Copies this object's n elements, so other must hold at least as many; callers get that by
  // building the work arrays from the input's n.
  void copyFrom(const Arrays& other) {
    std::memcpy(x.get(), other.x.get(), n * sizeof(double));
    std::memcpy(y.get(), other.y.get(), n * sizeof(double));
    std::memcpy(z.get(), other.z.get(), n * sizeof(double));
  }
};

// Longitude, latitude (radians) and height around (lon0, lat0).
Arrays geodeticPoints(std::size_t count, double lon0Deg, double lat0Deg, double spreadDeg) {
  Arrays a(count);
  // The fixed seed makes each call with the same arguments return the same points, so our kernel
  // and PROJ work on equal input in every run.
  unsigned seed = 12345;
  auto next = [&seed] {
    // The unsigned product wraps by definition. Bits 8 to 23 of the state then give a value from
    // -0.5 to 0.5.
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 8) & 0xffff) / 65535.0 - 0.5;
  };
  for (std::size_t i = 0; i < count; ++i) {
    // Twice the spread times a value in [-0.5, 0.5] gives plus or minus the spread: 117 with 2.5
    // covers 114.5 to 119.5 degrees. Heights run from -400 to 600 m.
    a.x[i] = (lon0Deg + 2 * spreadDeg * next()) * kDeg;
    a.y[i] = (lat0Deg + 2 * spreadDeg * next()) * kDeg;
    a.z[i] = 100 + 1000 * next();
  }
  return a;
}

// Called after the timing loop. allocationsBefore is subtracted from the current count, so a
// caller that wants its loop measured reads the counter after its setup and just before the loop.
void finish(benchmark::State& state, std::size_t points, std::size_t allocationsBefore) {
  // ComparisonReporter divides the time of one iteration by this counter; without it the table
  // would show the time of the whole array as that of one point.
  state.counters["points"] = static_cast<double>(points);
  state.counters["allocs/pt"] = benchmark::Counter(
      static_cast<double>(qageocvt::bench::allocationCount() - allocationsBefore) /
      (static_cast<double>(state.iterations()) * static_cast<double>(points)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * points));
}

enum class Step {
  utmForward,
  utmInverse,
  lambertForward,
  lambertInverse,
  toGeocentric,
  fromGeocentric,
  par7
};

// proj points to a string literal, so it stays valid when the struct is returned and moved.
struct StepSetup {
  Arrays input;
  const char* proj;
  PJ_DIRECTION direction;
};

// The input of a step in its own coordinates, and PROJ's definition of it.
StepSetup setup(Step step) {
  // Zone 50 has its central meridian at 6 * 50 - 183 = 117 degrees, so this system and kUtm
  // describe the same projection.
  const CQaGeoCvt utm = system(0, 3, 117, 0.9996);
  const CQaGeoCvt lcc = system(0, 4, 105, 0);
  // The Lambert points span 95 to 115 E and 26 to 46 N, inside the standard parallels 25 and 47;
  // the others stay within 2.5 degrees of the UTM meridian.
  Arrays geo = step == Step::lambertForward || step == Step::lambertInverse
                   ? geodeticPoints(kPoints, 105, 36, 10)
                   : geodeticPoints(kPoints, 117, 35, 2.5);
  const char* kUtm = "+proj=utm +zone=50 +ellps=WGS84";
  const char* kLcc = "+proj=lcc +ellps=WGS84 +lat_0=0 +lon_0=105 +lat_1=25 +lat_2=47";
  const char* kCart = "+proj=cart +ellps=WGS84";
  // Replaces geo in place with the result of the library's single-point conversion, which gives
  // the inverse steps input in their own coordinates. It has to run before geo is moved into the
  // result.
  auto convertAll = [&](const CQaGeoCvt& cvt, bool toGeocentric) {
    for (std::size_t i = 0; i < geo.n; ++i) {
      double a, b, c;
      if (toGeocentric)
        cvt.Cvt_LBH2CXYZ(geo.x[i], geo.y[i], geo.z[i], &a, &b, &c);
      else
        cvt.Cvt_LBH2Prj(geo.x[i], geo.y[i], geo.z[i], &a, &b, &c);
      // Written back only after the call, since the conversion reads all three coordinates of the
      // point.
      geo.x[i] = a;
      geo.y[i] = b;
      geo.z[i] = c;
    }
  };
  switch (step) {
    case Step::utmForward:
      return {std::move(geo), kUtm, PJ_FWD};
    case Step::utmInverse:
      convertAll(utm, false);
      return {std::move(geo), kUtm, PJ_INV};
    case Step::lambertForward:
      return {std::move(geo), kLcc, PJ_FWD};
    case Step::lambertInverse:
      convertAll(lcc, false);
      return {std::move(geo), kLcc, PJ_INV};
    case Step::toGeocentric:
      return {std::move(geo), kCart, PJ_FWD};
    case Step::fromGeocentric:
      convertAll(utm, true);
      return {std::move(geo), kCart, PJ_INV};
    // Starts from geocentric coordinates. The PROJ string carries the constants of kPar7 in PROJ's
    // units: rotations in arcseconds (-5.7996e-6 rad is about -1.196) and scale in parts per
    // million (-2.7996e-6 becomes -2.7996).
    case Step::par7:
      convertAll(utm, true);
      return {std::move(geo),
              "+proj=helmert +x=-15.79619659390301 +y=154.3970684716478 +z=82.30098346015438 "
              "+rx=-1.196244 +ry=0.887037 +rz=-2.000812 +s=-2.799578358136934 "
              "+convention=coordinate_frame",
              PJ_INV};
  }
  // Reached only for a value outside the enumerators; it gives the function a return on that path
  // too.
  return {Arrays(0), "", PJ_FWD};
}

// Calls the batch kernel directly with terms taken from configured library objects, so the time
// holds no Transformer work. Everything before the loop is untimed setup.
void runKernel(benchmark::State& state, Step step) {
  const StepSetup s = setup(step);
  const CQaGeoCvt utm = system(0, 3, 117, 0.9996);
  const CQaGeoCvt lcc = system(0, 4, 105, 0);
  const qageocvt::TransverseMercatorTerms tm = EngineAccess::transverseMercator(utm)->terms();
  const qageocvt::LambertTerms conic = EngineAccess::lambert(lcc)->oneParallel().terms();
  const qageocvt::GeocentricEllipsoid& e = EngineAccess::ellipsoid(utm);
  const batch::EllipsoidTerms ellipsoid{e.a(), e.b(), e.e2()};
  batch::Par7Terms par7{kPar7[0],
                        kPar7[1],
                        kPar7[2],
                        kPar7[6],
                        {},
                        {},
                        qageocvt::DatumDirection::sourceToDestination};
  // Small-angle rotation matrix in row order: ones on the diagonal, the angles of kPar7[3] to
  // kPar7[5] in radians beside it with opposite signs across it.
  const double r[9] = {1, kPar7[5], -kPar7[4], -kPar7[5], 1, kPar7[3], kPar7[4], -kPar7[3], 1};
  for (int i = 0; i < 9; ++i) {
    par7.forward[i] = r[i];
    // Stores the transpose: i = 1 (row 0, column 1) lands in element 3 (row 1, column 0). For such
    // a matrix the transpose equals the inverse up to products of two angles, about 1e-10 here.
    par7.reverse[(i % 3) * 3 + i / 3] = r[i];
  }
  Arrays work(s.input.n);
  std::vector<std::uint8_t> verdict(s.input.n);
  const std::size_t before = qageocvt::bench::allocationCount();
  for (auto _ : state) {
    // The kernels overwrite their arrays, so each iteration needs fresh input; otherwise the
    // second pass would convert the output of the first. timeProj times the same copy.
    work.copyFrom(s.input);
    double *x = work.x.get(), *y = work.y.get(), *z = work.z.get();
    // Chosen once per 4096 points, so the branch adds next to nothing to the time per point.
    switch (step) {
      case Step::utmForward:
        batch::transverseMercatorForward(tm, work.n, x, y, verdict.data());
        break;
      case Step::utmInverse:
        batch::transverseMercatorInverse(tm, work.n, x, y, verdict.data());
        break;
      case Step::lambertForward:
        batch::lambertForward(conic, work.n, x, y, verdict.data());
        break;
      case Step::lambertInverse:
        batch::lambertInverse(conic, work.n, x, y, verdict.data());
        break;
      case Step::toGeocentric:
        batch::geodeticToGeocentric(ellipsoid, work.n, x, y, z);
        break;
      case Step::fromGeocentric:
        batch::geocentricToGeodetic(ellipsoid, work.n, x, y, z);
        break;
      case Step::par7:
        batch::applyPar7(par7, work.n, x, y, z);
        break;
    }
    // Together with ClobberMemory this makes the compiler treat the output as used, so it can't
    // drop the stores.
    benchmark::DoNotOptimize(x[work.n - 1]);
    benchmark::ClobberMemory();
  }
  finish(state, work.n, before);
  // Shows in the report which instruction set ran, and so whether --highway_target took effect.
  state.SetLabel(batch::kernelTarget());
}

// PROJ's proj_trans_generic over a fresh copy of the input in each iteration
// (the copy is timed, as on our side beside it).
void timeProj(benchmark::State& state, PJ* pj, PJ_DIRECTION direction, const Arrays& input) {
  // pj stays the caller's to destroy.
  Arrays work(input.n);
  const std::size_t before = qageocvt::bench::allocationCount();
  for (auto _ : state) {
    work.copyFrom(input);
    // Each coordinate is a plain array with a stride of one double; the null pointer with a count
    // of 0 leaves out the time coordinate.
    proj_trans_generic(pj, direction, work.x.get(), sizeof(double), work.n, work.y.get(),
                       sizeof(double), work.n, work.z.get(), sizeof(double), work.n, nullptr, 0, 0);
    benchmark::DoNotOptimize(work.z[work.n - 1]);
    benchmark::ClobberMemory();
  }
  finish(state, work.n, before);
}

void runProjStep(benchmark::State& state, Step step) {
  const StepSetup s = setup(step);
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = proj_create(ctx, s.proj);
  // A rejected definition is reported as a skipped benchmark and the others still run. The context
  // is freed on this path too.
  if (pj == nullptr) {
    state.SkipWithError("PROJ rejected the definition");
    proj_context_destroy(ctx);
    return;
  }
  timeProj(state, pj, s.direction, s.input);
  // The PJ goes before the context it was created in.
  proj_destroy(pj);
  proj_context_destroy(ctx);
}

void runFloor(benchmark::State& state, int sincosCalls, int atan2Calls) {
  const Arrays in = geodeticPoints(kPoints, 117, 35, 2.5);
  Arrays out(kPoints);
  for (auto _ : state) {
    // Only the latitudes are read and the results go to another array, so the input survives and
    // no copy is timed here.
    qageocvt::bench::vectorFloor(kPoints, in.y.get(), out.x.get(), sincosCalls, atan2Calls);
    benchmark::DoNotOptimize(out.x[kPoints - 1]);
    benchmark::ClobberMemory();
  }
  finish(state, kPoints, qageocvt::bench::allocationCount());
}

// A height grid of 0.05 degree over 110..124 E, 18..52 N (281 x 681 nodes,
// 0.8 MB of floats), with a smooth surface of values, and the points of the
// other steps (117 +- 2.5 E, 35 +- 2.5 N) inside it.
struct GridSetup {
  std::vector<float> values;
  qageocvt::GridView view;
  std::string gtxPath;
  GridSetup() {
    // Both edges are nodes: 14 / 0.05 + 1 = 281 columns and 34 / 0.05 + 1 = 681 rows.
    constexpr int kColumns = 281, kRows = 681;
    values.resize(static_cast<std::size_t>(kColumns) * kRows);
    // Rows run from south to north with the column varying fastest, so node (i = 0, j = 1) has
    // index 281. The modulo term adds 0 to 3 on top of the slope: node (0, 0) is -20 and node (1,
    // 0) is -17.89.
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kColumns; ++i)
        values[static_cast<std::size_t>(j) * kColumns + i] =
            static_cast<float>(-20 + 0.01 * i + 0.02 * j + 0.3 * ((i * 7 + j * 3) % 11));
    view = {110, 18, 0.05, 0.05, kColumns, kRows, values};
    // PROJ takes the grid by file name, so the values the kernel reads from memory are also
    // written to a GTX file.
    gtxPath = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
              "/qageocvt-batch-bench.gtx";
    qageocvt::writeGtxFile(gtxPath, view);
  }
  ~GridSetup() { std::remove(gtxPath.c_str()); }
};

const GridSetup& gridSetup() {
  // Built on first use, so a run filtered to other benchmarks writes no file. The one instance
  // lives until the program exits, when its destructor removes the file; a copy would remove it
  // earlier.
  static const GridSetup setup;
  return setup;
}

void runGridKernel(benchmark::State& state) {
  const GridSetup& g = gridSetup();
  const Arrays input = geodeticPoints(kPoints, 117, 35, 2.5);
  // The kernel stores whole vectors: its arrays are aligned as the pipeline's.
  const auto correction = hwy::AllocateAligned<double>(kPoints);
  const auto verdict = hwy::AllocateAligned<std::uint8_t>(kPoints);
  const std::size_t before = qageocvt::bench::allocationCount();
  for (auto _ : state) {
    // The corrections go to an array of their own, so the input stays intact and needs no copy in
    // each iteration.
    batch::gridCorrection(g.view, kPoints, input.x.get(), input.y.get(), correction.get(),
                          verdict.get());
    benchmark::DoNotOptimize(correction[kPoints - 1]);
    benchmark::ClobberMemory();
  }
  finish(state, kPoints, before);
  state.SetLabel(batch::kernelTarget());
}

void runProjGrid(benchmark::State& state) {
  // gridSetup() has written the file by the time proj_create opens it. The multiplier of 1 makes
  // PROJ add the grid value, where its default of -1 would subtract it.
  const std::string definition = "+proj=vgridshift +multiplier=1 +grids=" + gridSetup().gtxPath;
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = proj_create(ctx, definition.c_str());
  if (pj == nullptr) {
    state.SkipWithError("PROJ rejected the grid");
    proj_context_destroy(ctx);
    return;
  }
  timeProj(state, pj, PJ_FWD, geodeticPoints(kPoints, 117, 35, 2.5));
  proj_destroy(pj);
  proj_context_destroy(ctx);
}

// Beijing54 Gauss-Kruger 117E -> exact seven parameters -> WGS84 UTM 50.
Arrays chainInput(std::size_t count) {
  // Geodetic points on the Beijing54 ellipsoid are projected first, because the chain starts from
  // eastings and northings. The system matches the tmerc step of runProjChain: 117 degrees, 500000
  // m, scale 1.
  Arrays a = geodeticPoints(count, 117, 35, 2.5);
  const CQaGeoCvt gk = system(1, 2, 117, 1);
  for (std::size_t i = 0; i < count; ++i) {
    double e, n, h;
    gk.Cvt_LBH2Prj(a.x[i], a.y[i], a.z[i], &e, &n, &h);
    a.x[i] = e;
    a.y[i] = n;
    a.z[i] = h;
  }
  return a;
}

// The chain on count points. Beside PROJ the copy of the input into the work
// arrays is timed on both sides; the thread rows time the conversion alone, as
// the copy runs on one thread and would hide how the conversion scales.
enum class InputCopy { timed, untimed };

void runChain(benchmark::State& state, std::size_t count, unsigned threads, InputCopy copy) {
  const CQaGeoCvt gk = system(1, 2, 117, 1), utm = system(0, 3, 117, 0.9996);
  CQaPar7Cvt par7;
  par7.Set_Cvt_Par(kPar7[0], kPar7[1], kPar7[2], kPar7[3], kPar7[4], kPar7[5], kPar7[6]);
  const qageocvt::Transformer t(gk, utm, &par7, qageocvt::DatumDirection::sourceToDestination,
                                nullptr, qageocvt::HeightStep::toLocal);
  const Arrays input = chainInput(count);
  Arrays work(count);
  const std::size_t before = qageocvt::bench::allocationCount();
  for (auto _ : state) {
    // Pausing the clock has a cost of its own; spread over the 262144 points of the thread rows it
    // hardly shows.
    if (copy == InputCopy::untimed) state.PauseTiming();
    work.copyFrom(input);
    if (copy == InputCopy::untimed) state.ResumeTiming();
    benchmark::DoNotOptimize(t.transform(count, work.x.get(), sizeof(double), work.y.get(),
                                         sizeof(double), work.z.get(), sizeof(double), nullptr, 0,
                                         threads));
    benchmark::ClobberMemory();
  }
  finish(state, count, before);
  state.SetLabel(batch::kernelTarget());
}

void runProjChain(benchmark::State& state) {
  PJ_CONTEXT* ctx = proj_context_create();
  // Has to describe the same steps as runChain, with the constants written out again; a change to
  // kPar7 or to either system belongs here too.
  PJ* pj = proj_create(ctx,
                       "+proj=pipeline "
                       "+step +inv +proj=tmerc +lon_0=117 +x_0=500000 +k=1 +ellps=krass "
                       "+step +proj=cart +ellps=krass "
                       "+step +inv +proj=helmert +x=-15.79619659390301 +y=154.3970684716478 "
                       "+z=82.30098346015438 +rx=-1.196244 +ry=0.887037 +rz=-2.000812 "
                       "+s=-2.799578358136934 +convention=coordinate_frame "
                       "+step +inv +proj=cart +ellps=WGS84 "
                       "+step +proj=utm +zone=50 +ellps=WGS84");
  if (pj == nullptr) {
    state.SkipWithError("PROJ rejected the pipeline");
    proj_context_destroy(ctx);
    return;
  }
  timeProj(state, pj, PJ_FWD, chainInput(kPoints));
  proj_destroy(pj);
  proj_context_destroy(ctx);
}

// Takes --highway_target=NAME out of the arguments and makes NAME the kernels'
// target; false, naming the targets there are, when the CPU runs none of that name.
bool chooseTarget(int* argc, char** argv) {
  constexpr const char* kFlag = "--highway_target=";
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) != 0) continue;
    const std::string name = argv[i] + std::strlen(kFlag);
    // Closes the gap so that Google Benchmark never sees the flag, which it would reject as
    // unrecognised. With three arguments and the flag at 1, argv[2] moves to argv[1] and the count
    // becomes 2.
    std::copy(argv + i + 1, argv + *argc, argv + i);
    --*argc;
    std::string names;
    for (std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
      if (name == hwy::TargetName(target)) {
        // Limits dispatch to this one target. It runs before the first benchmark, so all kernels
        // are timed on the same one.
        hwy::SetSupportedTargetsForTest(target);
        return true;
      }
      names += std::string(" ") + hwy::TargetName(target);
    }
    std::fprintf(stderr, "batch_bench: no target %s here; the CPU runs%s\n", name.c_str(),
                 names.c_str());
    return false;
  }
  return true;
}

}  // namespace

// "X/ours", "X/proj" and "X/floor" make one row of the closing table. The
// floors count the kernels' sincos / atan2 calls per point (the footpoint's
// Newton steps: about three sincos for the inverse TM).
// clang-format off
BENCHMARK_CAPTURE(runKernel, utm_fwd/ours, Step::utmForward);
BENCHMARK_CAPTURE(runProjStep, utm_fwd/proj, Step::utmForward);
BENCHMARK_CAPTURE(runFloor, utm_fwd/floor, 1, 0);
BENCHMARK_CAPTURE(runKernel, utm_inv/ours, Step::utmInverse);
BENCHMARK_CAPTURE(runProjStep, utm_inv/proj, Step::utmInverse);
BENCHMARK_CAPTURE(runFloor, utm_inv/floor, 3, 0);
BENCHMARK_CAPTURE(runKernel, lambert_fwd/ours, Step::lambertForward);
BENCHMARK_CAPTURE(runProjStep, lambert_fwd/proj, Step::lambertForward);
BENCHMARK_CAPTURE(runFloor, lambert_fwd/floor, 2, 0);
BENCHMARK_CAPTURE(runKernel, lambert_inv/ours, Step::lambertInverse);
BENCHMARK_CAPTURE(runProjStep, lambert_inv/proj, Step::lambertInverse);
BENCHMARK_CAPTURE(runFloor, lambert_inv/floor, 0, 2);
BENCHMARK_CAPTURE(runKernel, geocentric_fwd/ours, Step::toGeocentric);
BENCHMARK_CAPTURE(runProjStep, geocentric_fwd/proj, Step::toGeocentric);
BENCHMARK_CAPTURE(runFloor, geocentric_fwd/floor, 2, 0);
BENCHMARK_CAPTURE(runKernel, geocentric_inv/ours, Step::fromGeocentric);
BENCHMARK_CAPTURE(runProjStep, geocentric_inv/proj, Step::fromGeocentric);
BENCHMARK_CAPTURE(runFloor, geocentric_inv/floor, 0, 2);
BENCHMARK_CAPTURE(runKernel, par7/ours, Step::par7);
BENCHMARK_CAPTURE(runProjStep, par7/proj, Step::par7);
BENCHMARK_CAPTURE(runFloor, par7/floor, 0, 0);
// The explicit name supplies the function/operation/side form that the table needs, since
// BENCHMARK alone would register only the function's name.
BENCHMARK(runGridKernel)->Name("runGridKernel/grid_lookup/ours");
BENCHMARK(runProjGrid)->Name("runProjGrid/grid_lookup/proj");
BENCHMARK_CAPTURE(runFloor, grid_lookup/floor, 0, 0);
BENCHMARK_CAPTURE(runChain, chain_gk_par7_utm/ours, kPoints, 1u, InputCopy::timed);
BENCHMARK(runProjChain)->Name("runProjChain/chain_gk_par7_utm/proj");
// Sum of the steps: sincos 3 for the inverse projection, 2 to geocentric and 1 for UTM forward;
// atan2 2 from geocentric; none for the seven parameters.
BENCHMARK_CAPTURE(runFloor, chain_gk_par7_utm/floor, 6, 2);
// Wall-clock time, because the CPU time measured by default is the main thread's and would miss
// the second worker. The one-thread row uses the same clock so the two compare.
BENCHMARK_CAPTURE(runChain, chain_1_thread/ours, kThreadPoints, 1u, InputCopy::untimed)->UseRealTime();
BENCHMARK_CAPTURE(runChain, chain_2_threads/ours, kThreadPoints, 2u, InputCopy::untimed)->UseRealTime();
// clang-format on

int main(int argc, char** argv) {
  // Must come before runWithComparison, which parses the remaining arguments.
  if (!chooseTarget(&argc, argv)) return 1;
  return qageocvt::bench::runWithComparison(argc, argv);
}
