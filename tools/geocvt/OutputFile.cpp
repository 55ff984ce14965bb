#include "OutputFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace geocvt {
namespace {

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The temporary file that the handler removes; one output file is guarded at a time.
std::atomic<const char*> g_guardedTemporary{nullptr};
struct sigaction g_previous[std::size(kCleanupSignals)];

extern "C" void removeTemporaryAndEnd(int signal) {
  if (const char* path = g_guardedTemporary.load(); path != nullptr && *path != '\0')
    ::unlink(path);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

sigset_t cleanupSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kCleanupSignals) sigaddset(&set, signal);
  return set;
}

std::string failure(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 &&
         ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

OutputFile::OutputFile(std::string path, qageocvt::TemporaryKind kind) : m_path(std::move(path)) {
  if (!m_path.empty()) m_file.emplace(m_path, kind);
}

OutputFile::~OutputFile() {
  if (!m_guarding) return;
  const sigset_t held = cleanupSignalSet();
  sigset_t previousMask;
  ::sigprocmask(SIG_BLOCK, &held, &previousMask);
  m_file.reset();
  stopGuarding();
  ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
}

bool OutputFile::open(std::string* error) {
  if (!m_file) return true;
  if (!m_file->open()) {
    *error = failure(m_path, m_file->errorNumber());
    return false;
  }
  if (*m_file->temporaryPath() != '\0' && g_guardedTemporary.load() == nullptr) {
    g_guardedTemporary = m_file->temporaryPath();
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
      ::sigaction(kCleanupSignals[i], nullptr, &g_previous[i]);
      if (g_previous[i].sa_handler != SIG_IGN) ::sigaction(kCleanupSignals[i], &action, nullptr);
    }
    m_guarding = true;
  }
  return true;
}

void OutputFile::stopGuarding() {
  if (!m_guarding) return;
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
    ::sigaction(kCleanupSignals[i], &g_previous[i], nullptr);
  g_guardedTemporary = nullptr;
  m_guarding = false;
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
  const sigset_t held = cleanupSignalSet();
  sigset_t previousMask;
  ::sigprocmask(SIG_BLOCK, &held, &previousMask);
  const bool committed = m_file->commit();
  const int reason = m_file->errorNumber();
  stopGuarding();
  ::sigprocmask(SIG_SETMASK, &previousMask, nullptr);
  if (!committed) *error = failure(m_path, reason);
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
  stopGuarding();
}

}  // namespace geocvt
