/*
 * Turns the --detect text into a fit rule, and a fit's precision into printed text or into the
 * parameters and correlation of a JSON solution.
 */
#include "FitOutput.h"

#include <cstdio>

namespace geocvt {
namespace {

constexpr const char* kTwoSigma = "2sigma";
constexpr const char* kSnooping = "snooping";

}  // namespace

void addDetectOptions(CLI::App* solve, std::string* detect, double* criticalValue) {
  // The braces give the value a bare --detect stores; without the flag the string stays as the
  // caller set it, and fitRuleOf reads an empty one as no test.
  solve
      ->add_flag("--detect{2sigma}", *detect,
                 "Drop gross errors, solving again after each: --detect or --detect=2sigma, the "
                 "2-sigma test on each coordinate's residuals; --detect=snooping, data snooping "
                 "(one point per pass, largest normalised residual above --critical-value)")
      ->check(CLI::IsMember({kTwoSigma, kSnooping}));
  solve
      ->add_option("--critical-value", *criticalValue,
                   "Critical value of the normalised residual for --detect=snooping "
                   "(3.29: alpha = 0.001)")
      ->capture_default_str();
}

qageocvt::FitRule fitRuleOf(const std::string& detect) {
  if (detect.empty()) return qageocvt::FitRule::none;
  // Any text other than snooping counts as the 2-sigma test, which relies on the IsMember check
  // having refused other words.
  return detect == kSnooping ? qageocvt::FitRule::snooping : qageocvt::FitRule::twoSigma;
}

void printFitPrecision(const qageocvt::FitPrecision& precision,
                       std::span<const char* const> names) {
  std::printf("sigma0 = %.6f m over %d points (redundancy %d)\nCorrelation:\n", precision.sigma0,
              precision.pointsUsed, precision.redundancy);
  // names sets the number of rows, so correlation needs at least that many, in the same order as
  // names.
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::printf("  %-8s", names[i]);
    for (const double r : precision.correlation[i]) std::printf(" %6.3f", r);
    std::printf("\n");
  }
}

SolutionJson fitJson(const char* maps, const qageocvt::SystemRecord& systems,
                     const qageocvt::FitPrecision& precision, double condition,
                     std::span<const char* const> names, std::span<const double> values) {
  SolutionJson json =
      solutionJson(maps, systems, precision.sigma0, precision.redundancy, condition);
  // names, values and precision.std run in parallel; the last two must be at least as long as
  // names.
  for (std::size_t i = 0; i < names.size(); ++i)
    json.parameters.push_back({names[i], values[i], precision.std[i]});
  json.correlation = precision.correlation;
  return json;
}

}  // namespace geocvt
