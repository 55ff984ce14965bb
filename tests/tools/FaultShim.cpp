// Injected with LD_PRELOAD into geocvt by the tests, to reproduce at will what a
// file system or the user does at an awkward moment. The environment chooses:
//   QA_FAULT_NO_TMPFILE=1   open() with O_TMPFILE fails with EOPNOTSUPP, as on
//                           NFS, FAT or FUSE;
//   QA_FAULT_FAIL_STEP=N    the Nth commit step (fsync, link, linkat, rename)
//                           fails: fsync with ENOSPC, the others with EIO;
//   QA_FAULT_SIGINT_STEP=N  SIGINT is raised before the Nth commit step (those
//                           above and unlink);
//   QA_FAULT_SIGINT_WRITE=N SIGINT is raised before the Nth write() to a regular
//                           file other than standard output and error.
// A fault that fires writes "qa-fault: fired" on standard error.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

long setting(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::strtol(value, nullptr, 10);
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void announce() {
  static const char message[] = "qa-fault: fired\n";
  [[maybe_unused]] const ssize_t n =
      next<ssize_t (*)(int, const void*, size_t)>("write")(2, message, sizeof message - 1);
}

long g_steps = 0;
long g_writes = 0;

// Counts a commit step; true when it is to fail. failing: whether this kind of
// step can be made to fail.
bool step(bool failing) {
  ++g_steps;
  if (g_steps == setting("QA_FAULT_SIGINT_STEP")) {
    announce();
    std::raise(SIGINT);
  }
  if (failing && g_steps == setting("QA_FAULT_FAIL_STEP")) {
    announce();
    return true;
  }
  return false;
}

bool refusedTmpfile(int flags) {
  if ((flags & O_TMPFILE) != O_TMPFILE || setting("QA_FAULT_NO_TMPFILE") == 0) return false;
  errno = EOPNOTSUPP;
  return true;
}

mode_t modeArgument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  if (refusedTmpfile(flags)) return -1;
  return next<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  if (refusedTmpfile(flags)) return -1;
  return next<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  if (refusedTmpfile(flags)) return -1;
  return next<int (*)(int, const char*, int, ...)>("openat")(folder, path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
  struct stat info {};
  if (fd > 2 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      ++g_writes == setting("QA_FAULT_SIGINT_WRITE")) {
    announce();
    std::raise(SIGINT);
  }
  return next<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}

int fsync(int fd) {
  if (step(true)) {
    errno = ENOSPC;
    return -1;
  }
  return next<int (*)(int)>("fsync")(fd);
}

int link(const char* from, const char* to) {
  if (step(true)) {
    errno = EIO;
    return -1;
  }
  return next<int (*)(const char*, const char*)>("link")(from, to);
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
  if (step(true)) {
    errno = EIO;
    return -1;
  }
  return next<int (*)(int, const char*, int, const char*, int)>("linkat")(fromFolder, from,
                                                                          toFolder, to, flags);
}

int rename(const char* from, const char* to) {
  if (step(true)) {
    errno = EIO;
    return -1;
  }
  return next<int (*)(const char*, const char*)>("rename")(from, to);
}

int unlink(const char* path) {
  step(false);
  return next<int (*)(const char*)>("unlink")(path);
}

}  // extern "C"
