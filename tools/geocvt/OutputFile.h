// Where geocvt writes its result: standard output (named "-", or by a path to
// what standard output is, such as /dev/stdout), or a file replaced through
// qageocvt::FileReplacement only when the whole result is written. A failed write
// is never committed: the old file stays and commit() reports the failure.
//
// While the file is open, SIGINT, SIGTERM and SIGHUP remove its named temporary
// file before the program ends as the signal would end it (see SignalCleanup);
// the commit itself runs with those signals held back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "SignalCleanup.h"
#include "platform/FileReplacement.h"

namespace geocvt {

// True for the names of the standard streams: empty or "-".
bool isStandardStream(const std::string& path);

// True when both paths name one existing file (the same inode, whatever the
// spelling, links followed): an output that would overwrite an input.
bool sameFile(const std::string& a, const std::string& b);

class OutputFile {
 public:
  // An empty path or "-" means standard output.
  explicit OutputFile(std::string path, qageocvt::TemporaryKind kind =
                                            qageocvt::TemporaryKind::unnamedWhereSupported);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // an output never committed is removed

  bool open(std::string* error);
  bool write(std::string_view data);
  // Flushes and, for a file, makes it the target's contents; false after any
  // failed write.
  bool commit(std::string* error);

  // The steps of commit() for a file of a set that changes together (see
  // qageocvt::FileReplacement); the caller holds the signals back across them.
  bool prepare(std::string* error);
  bool install(std::string* error);
  bool rollBack();
  void finish();

 private:
  std::string m_path;
  std::optional<qageocvt::FileReplacement> m_file;
  bool m_stdoutFailed = false;
  std::optional<SignalCleanup> m_cleanup;
};

}  // namespace geocvt
