/*
 * Reads the pipe to its end before pclose, so a command with much output cannot block while being
 * waited for.
 */
#include "support/RunCommand.h"

#include <array>
#include <cstdio>

namespace qageocvt::test {

CommandRun runCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 256> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe)) run.output += buffer.data();
  run.status = pclose(pipe);
  return run;
}

}  // namespace qageocvt::test
