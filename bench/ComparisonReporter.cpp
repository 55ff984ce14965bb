#include "ComparisonReporter.h"

#include <cstdio>

namespace qageocvt::bench {

void ComparisonReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
    const auto points = run.counters.find("points");
    const double perIteration = run.GetAdjustedCPUTime();
    const double count = points == run.counters.end() ? 1.0 : points->second.value;
    // "function/operation/ours": keyed without the function name.
    const std::string name = run.benchmark_name();
    const size_t slash = name.find('/');
    m_nsPerPoint[slash == std::string::npos ? name : name.substr(slash + 1)] = perIteration / count;
  }
}

void ComparisonReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::printf("\n%-34s %12s %12s %8s\n", "operation", "ours ns/pt", "PROJ ns/pt", "PROJ/ours");
  for (const auto& [name, ours] : m_nsPerPoint) {
    const size_t slash = name.rfind("/ours");
    if (slash == std::string::npos) continue;
    const auto proj = m_nsPerPoint.find(name.substr(0, slash) + "/proj");
    if (proj == m_nsPerPoint.end()) continue;
    std::printf("%-34s %12.1f %12.1f %8.2f\n", name.substr(0, slash).c_str(), ours, proj->second,
                proj->second / ours);
  }
}

int runWithComparison(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qageocvt::bench
