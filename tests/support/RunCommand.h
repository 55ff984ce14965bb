// Runs a shell command line and collects what it writes to standard output.
#pragma once

#include <string>

namespace qageocvt::test {

struct CommandRun {
  int status = -1;  // the wait status from pclose; -1 when the command could not start
  std::string output;
};

CommandRun runCommand(const std::string& command);

}  // namespace qageocvt::test
