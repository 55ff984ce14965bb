// A console reporter that also prints, for every benchmark named "X/ours" with
// a partner "X/proj", the ratio of PROJ's time per point to ours.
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
