/*
 * Runs command lines in child processes and hands back what they wrote and how they ended. The
 * geocvt variants differ only in the argument vector and environment they build; each ends in one
 * spawning routine that redirects the three standard streams to files in a temporary folder,
 * waits, then reads them back. Python scripts go through a shell command instead, and two text
 * helpers split argument lines and extract table numbers.
 */
#include "RunTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/RunCommand.h"
#include "support/TempDir.h"

extern char** environ;

namespace qageocvt::test {
namespace {

// Splits "a 'b c' d" into its words, single quotes grouping as in a shell.
std::vector<std::string> words(const std::string& arguments) {
  std::vector<std::string> out;
  std::string word;
  // inWord is kept apart from word.empty() so that '' still yields an empty argument, while a run
  // of blanks yields nothing. An unclosed quote takes the rest of the line.
  bool quoted = false, inWord = false;
  for (const char c : arguments) {
    if (c == '\'') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) out.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) out.push_back(word);
  return out;
}

// Runs program with argv (program first) and the input on standard input.
ToolResult runIn(char** environment, const std::vector<std::string>& argvStrings,
                 const std::string& input) {
  TempDir dir;
  const std::string in = dir.file("stdin"), out = dir.file("stdout"), err = dir.file("stderr");
  // With files instead of pipes, neither side can block on a full pipe, however much is written.
  writeFile(in, input);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> strings = argvStrings;
  std::vector<char*> argv;
  // argv points into strings, which must stay unchanged until the spawn.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  ToolResult result;
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] must be a path. If the spawn fails, exitCode
  // keeps its -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal is reported as a shell does: SIGINT (2) gives 130.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

ToolResult runGeocvtIn(char** environment, const std::vector<std::string>& args,
                       const std::string& input) {
  std::vector<std::string> argv{GEOCVT_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return runIn(environment, argv, input);
}

}  // namespace

ToolResult runGeocvt(const std::vector<std::string>& args, const std::string& input) {
  return runGeocvtIn(environ, args, input);
}

ToolResult runGeocvtWithAddressLimit(long kib, const std::vector<std::string>& args) {
  // The shell takes the binary as $0 and the arguments as "$@", so they need no quoting. exec
  // keeps the limit and makes the exit status geocvt's own.
  std::vector<std::string> argv{"/bin/sh", "-c",
                                "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\"",
                                GEOCVT_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return runIn(environ, argv, "");
}

ToolResult runGeocvtWithFaults(const std::vector<std::string>& settings,
                               const std::vector<std::string>& args) {
  std::vector<std::string> variables = settings;
  // AddressSanitizer otherwise stops at startup when a preloaded library comes before its runtime.
  std::string sanitizer = "verify_asan_link_order=0";
  for (char** v = environ; *v != nullptr; ++v) {
    const std::string variable = *v;
    if (variable.rfind("ASAN_OPTIONS=", 0) == 0)
      sanitizer += ":" + variable.substr(13);
    else if (variable.rfind("LD_PRELOAD=", 0) != 0)
      variables.push_back(variable);
  }
  variables.push_back("ASAN_OPTIONS=" + sanitizer);
  variables.push_back(std::string("LD_PRELOAD=") + QAGEOCVT_FAULT_SHIM);
  // Collected only after the last push_back, since growing variables could invalidate these
  // pointers.
  std::vector<char*> environment;
  for (std::string& v : variables) environment.push_back(v.data());
  environment.push_back(nullptr);
  return runGeocvtIn(environment.data(), args, "");
}

}  // namespace qageocvt::test

namespace qageocvt::test {

ToolResult runGeocvtLine(const std::string& arguments) {
  return runGeocvt(words(arguments));
}

std::string runPython(const std::string& script) {
  TempDir dir;
  writeFile(dir.file("script.py"), script);
  return runCommand("/usr/bin/python3 '" + dir.file("script.py") + "' 2>&1").output;
}

std::vector<double> numbers(const std::string& text, int perLine, int skip) {
  std::vector<double> values;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    // A line with too few words leaves the stream failed, so it adds no values. With skip 1 and
    // perLine 2, "P1 1.5 2.5 3.5" gives 1.5 and 2.5.
    for (int i = 0; i < skip; ++i) words >> word;
    for (int i = 0; i < perLine && words >> word; ++i) values.push_back(std::atof(word.c_str()));
  }
  return values;
}

}  // namespace qageocvt::test
