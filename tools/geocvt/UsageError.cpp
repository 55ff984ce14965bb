/*
 * Turns the parser's error into a message and an exit code. A request for help, or an error with
 * no arguments left over, is answered by CLI11 itself; otherwise one leftover argument is named
 * together with the command whose help to see. Every failure ends with the same code, whichever
 * one CLI11 gives.
 */
#include "UsageError.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ExitCode.h"

namespace geocvt {
namespace {

// "geocvt grid plot": the program and the commands the line chose.
std::string commandPath(const CLI::App& app) {
  std::string path = "geocvt";
  // Follows the first chosen subcommand at each level until one has none below it.
  for (const CLI::App* at = &app; !at->get_subcommands().empty();) {
    at = at->get_subcommands().front();
    path += " " + at->get_name();
  }
  return path;
}

}  // namespace

int answerParseError(const CLI::App& app, const CLI::ParseError& error) {
  // The argument true collects the leftovers of the subcommands as well.
  const std::vector<std::string> extras = app.remaining(true);
  if (error.get_exit_code() == 0 || extras.empty()) {
    const int status = app.exit(error);
    return status == 0 ? 0 : kUsageOrFileError;
  }
  const auto isOption = [](const std::string& a) { return a.size() > 1 && a[0] == '-'; };
  // An option is named before any plain argument: of "x --foo" left over, --foo is reported. A
  // lone "-" counts as plain.
  const auto option = std::find_if(extras.begin(), extras.end(), isOption);
  const std::string& first = option != extras.end() ? *option : extras.front();
  const std::string command = commandPath(app);
  // "--palete=cividis" is the option --palete.
  if (isOption(first))
    std::fprintf(stderr, "%s: %s is not an option; see %s --help\n", command.c_str(),
                 first.substr(0, first.find('=')).c_str(), command.c_str());
  else
    std::fprintf(stderr, "%s: unexpected argument %s; see %s --help\n", command.c_str(),
                 first.c_str(), command.c_str());
  return kUsageOrFileError;
}

}  // namespace geocvt
