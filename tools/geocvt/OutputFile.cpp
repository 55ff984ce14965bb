#include "OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "HeldSignals.h"

namespace geocvt {
namespace {

std::string failure(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace

bool isStandardStream(const std::string& path) {
  return path.empty() || path == "-";
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return !isStandardStream(a) && !isStandardStream(b) && ::stat(a.c_str(), &first) == 0 &&
         ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

namespace {

// True when path names the file, pipe or terminal that standard output is
// (/dev/stdout, or the file it is redirected to): written there directly, it is
// never replaced.
bool namesStandardOutput(const std::string& path) {
  struct stat target {};
  struct stat output {};
  return ::stat(path.c_str(), &target) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 &&
         target.st_dev == output.st_dev && target.st_ino == output.st_ino;
}

}  // namespace

OutputFile::OutputFile(std::string path, qageocvt::TemporaryKind kind) : m_path(std::move(path)) {
  if (!isStandardStream(m_path) && !namesStandardOutput(m_path)) m_file.emplace(m_path, kind);
}

OutputFile::~OutputFile() {
  if (!m_cleanup) return;
  const HeldSignals held;
  m_file.reset();
  m_cleanup.reset();
}

bool OutputFile::open(std::string* error) {
  if (!m_file) return true;
  m_cleanup.emplace();
  if (!m_file->open()) {
    *error = failure(m_path, m_file->errorNumber());
    return false;
  }
  return true;
}

bool OutputFile::write(std::string_view data) {
  if (m_file) return m_file->write(data);
  if (std::fwrite(data.data(), 1, data.size(), stdout) != data.size()) m_stdoutFailed = true;
  return !m_stdoutFailed;
}

bool OutputFile::commit(std::string* error) {
  if (!m_file) {
    if (std::fflush(stdout) != 0 || m_stdoutFailed) {
      *error = std::string("cannot write the output: ") + std::strerror(errno);
      return false;
    }
    return true;
  }
  // Held back during the commit: the target is either the old file or the
  // complete new one when a held signal ends the program afterwards.
  const HeldSignals held;
  const bool committed = m_file->commit();
  if (!committed) *error = failure(m_path, m_file->errorNumber());
  m_cleanup.reset();
  return committed;
}

bool OutputFile::prepare(std::string* error) {
  if (!m_file || m_file->prepare()) return true;
  *error = failure(m_path, m_file->errorNumber());
  return false;
}

bool OutputFile::install(std::string* error) {
  if (!m_file || m_file->install()) return true;
  *error = failure(m_path, m_file->errorNumber());
  return false;
}

bool OutputFile::rollBack() {
  return !m_file || m_file->rollBack();
}

void OutputFile::finish() {
  if (m_file) m_file->finish();
  m_cleanup.reset();
}

}  // namespace geocvt
