// geocvt's output file: a named temporary file is removed when a signal ends the
// program, and the target is never replaced after a failed write.
#include "OutputFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

using geocvt::OutputFile;
using qageocvt::TemporaryKind;
using qageocvt::test::readFile;
using qageocvt::test::runInChild;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;

// Checks what OutputFile leaves on disk when a signal arrives, when that signal is ignored, and
// when a write fails. The writing runs in a child process, because it may be killed or limited in
// file size, and the child's return code names the step that failed. The parent then inspects the
// target's contents, and where a temporary could remain, the folder's list of names.
std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

TEST(OutputFile, SignalsRemoveTheNamedTemporary) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    writeFile(path, "old\n");
    const int status = runInChild([&] {
      OutputFile out(path, TemporaryKind::named);
      std::string error;
      if (!out.open(&error) || !out.write("half of the result\n")) return 1;
      // Two names, the target and the temporary, show that there is something for the signal to
      // remove.
      if (entries(dir.path()).size() != 2) return 2;
      std::raise(signal);
      return 3;
    });
    // SIGINT is 2, for example, so 130 is expected, which cannot be confused with the child's own
    // codes 1 to 3.
    EXPECT_EQ(status, 128 + signal)
        << "signal " << signal << ": ended by it (1 not opened, 2 no temporary, 3 survived)";
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.txt"}) << "signal " << signal;
    EXPECT_EQ(readFile(path), "old\n") << "signal " << signal;
  }
}

TEST(OutputFile, IgnoredSignalsStayIgnored) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  const int status = runInChild([&] {
    // Set before open, so that OutputFile finds the signal already ignored.
    std::signal(SIGHUP, SIG_IGN);  // as under nohup
    OutputFile out(path, TemporaryKind::named);
    std::string error;
    if (!out.open(&error) || !out.write("all\n")) return 1;
    std::raise(SIGHUP);
    return out.commit(&error) ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << "1 not opened, 2 not committed";
  EXPECT_EQ(readFile(path), "all\n");
}

TEST(OutputFile, FailedWriteIsNeverCommitted) {
  for (const TemporaryKind kind : {TemporaryKind::unnamedWhereSupported, TemporaryKind::named}) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    writeFile(path, "old\n");
    const int status = runInChild([&] {
      // The limit holds in the child alone; writing 2000 bytes against 1000 must fail.
      qageocvt::test::limitFileSize(1000);
      OutputFile out(path, kind);
      std::string error;
      if (!out.open(&error)) return 1;
      if (out.write(std::string(2000, 'x'))) return 2;
      // The commit must refuse because of the earlier write and still report that write's reason.
      if (out.commit(&error)) return 3;
      return error.find("File too large") != std::string::npos ? 0 : 4;
    });
    EXPECT_EQ(status, 0) << "1 not opened, 2 the write did not fail, 3 committed, 4 no reason";
    EXPECT_EQ(readFile(path), "old\n");
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.txt"});
  }
}

}  // namespace
