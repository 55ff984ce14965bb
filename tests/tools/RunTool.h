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

}  // namespace qageocvt::test
