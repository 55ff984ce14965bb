// Runs the geocvt binary with arguments and standard input, and collects its
// exit status, standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace qageocvt::test {

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

ToolResult runGeocvt(const std::vector<std::string>& args, const std::string& input = "");

// The same with the fault shim (tests/tools/FaultShim.cpp) loaded into geocvt and
// its settings ("QA_FAULT_FAIL_STEP=3") added to the environment.
ToolResult runGeocvtWithFaults(const std::vector<std::string>& settings,
                               const std::vector<std::string>& args);

// The same with geocvt's address space limited to `kib` KiB (the shell's
// ulimit -v), so that large allocations fail.
ToolResult runGeocvtWithAddressLimit(long kib, const std::vector<std::string>& args);

// The same with the arguments in one line, words split at blanks and grouped by
// single quotes as in a shell ("convert --from 'a b.gcd'"); no other shell syntax.
ToolResult runGeocvtLine(const std::string& arguments);

// Runs Debian's Python (/usr/bin/python3, which has NumPy) on a script and
// gives what it prints, standard error included.
std::string runPython(const std::string& script);

// The numbers of a table's lines: perLine of them after skip words on each.
std::vector<double> numbers(const std::string& text, int perLine, int skip);

}  // namespace qageocvt::test
