/*
 * Forks, runs the body in the child and turns its wait status into one number, -1 if forking or
 * waiting fails.
 */
#include "support/ChildProcess.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace qageocvt::test {

int runInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  // _exit skips the exit handlers and stream flushing inherited from the test process.
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int runUnprivileged(const std::function<int()>& body) {
  return runInChild([&body] {
    // Groups go first: after setuid the process may no longer change them.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0))
      return 99;
    return body();
  });
}

void limitFileSize(long long limit) {
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit bound{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
  ::setrlimit(RLIMIT_FSIZE, &bound);
}

}  // namespace qageocvt::test
