// A console reporter that closes with a table of every benchmark named "X/ours":
// its time per point, that of a partner "X/proj" and the ratio of the two, and
// that of a partner "X/floor" (the machine's limit for the operation). With
// repetitions the medians are taken.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace qageocvt::bench {

class ComparisonReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::map<std::string, double> m_nsPerPoint;
};

// Runs every registered benchmark with this reporter; use as main().
int runWithComparison(int argc, char** argv);

}  // namespace qageocvt::bench
