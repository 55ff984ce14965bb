/*
 * Adds a closing table to Google Benchmark's console report, with our time, PROJ's and the floor
 * of one operation in one row. ReportRuns stores nanoseconds per point by benchmark name as
 * results arrive; Finalize, after the last run, joins the entries ending in /ours, /proj and
 * /floor. The benchmarks' names and their points counter therefore decide what the table shows.
 */
#include "ComparisonReporter.h"

#include <cstdio>

namespace qageocvt::bench {

void ComparisonReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    // With repetitions the median stands for the benchmark; without, the run.
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    // Single repetitions are passed over, as their median follows as an aggregate.
    if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
    if (!median && (run.run_type != Run::RT_Iteration || run.iterations == 0)) continue;
    const auto points = run.counters.find("points");
    // Benchmarks timed on the wall clock (threads) carry "/real_time" in the name.
    const bool realTime = run.run_name.time_type == "real_time";
    const double perIteration = realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    const double count = points == run.counters.end() ? 1.0 : points->second.value;
    // "function/operation/ours": keyed without the function name.
    const std::string name = median ? run.run_name.str() : run.benchmark_name();
    const size_t slash = name.find('/');
    // runKernel/utm_fwd/ours is stored as utm_fwd/ours; 40960 ns over 4096 points gives 10.
    m_nsPerPoint[slash == std::string::npos ? name : name.substr(slash + 1)] = perIteration / count;
  }
}

void ComparisonReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf("\n%-34s %12s %12s %10s %12s\n", "operation", "ours ns/pt", "PROJ ns/pt", "PROJ/ours",
              "floor ns/pt");
  for (const auto& [name, ours] : m_nsPerPoint) {
    // Searching for /ours anywhere also accepts names with /real_time behind it.
    const size_t slash = name.rfind("/ours");
    if (slash == std::string::npos) continue;
    const std::string operation = name.substr(0, slash);
    const auto proj = m_nsPerPoint.find(operation + "/proj");
    const auto floor = m_nsPerPoint.find(operation + "/floor");
    std::printf("%-34s %12.2f", operation.c_str(), ours);
    if (proj != m_nsPerPoint.end())
      std::printf(" %12.2f %10.2f", proj->second, proj->second / ours);
    else
      std::printf(" %12s %10s", "-", "-");
    if (floor != m_nsPerPoint.end())
      std::printf(" %12.2f\n", floor->second);
    else
      std::printf(" %12s\n", "-");
  }
}

int runWithComparison(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Stops a mistyped flag before anything is timed.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qageocvt::bench
