/*
 * Reads, replaces and probes files for the parameter-file code. Reading and probing open the path
 * without blocking, then check the open descriptor rather than the path, so the file examined is
 * the file read. Writing goes through FileReplacement, whose error ends up in errno.
 */
#include "platform/FileIo.h"

#include "platform/FileReplacement.h"
#include "platform/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace qageocvt {

FileReadResult readWholeFile(const std::string& path, std::size_t maxSize) {
  FileReadResult result;
  // O_NONBLOCK: a FIFO's open would wait for a writer; it is refused below.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) {
    result.status = errno == ENOENT ? FileReadStatus::missing : FileReadStatus::unreadable;
    return result;
  }
  struct stat info {};
  // The status is still its initial unreadable here, so the early returns need not set it.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return result;
  if (static_cast<unsigned long long>(info.st_size) > maxSize) {
    result.status = FileReadStatus::tooLarge;
    return result;
  }
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return result;
    if (n == 0) break;
    // Checked again while reading, since the file can grow after fstat or report a size of 0 and
    // still deliver data.
    if (result.contents.size() + static_cast<size_t>(n) > maxSize) {
      result.status = FileReadStatus::tooLarge;
      result.contents.clear();
      return result;
    }
    result.contents.append(buffer, static_cast<size_t>(n));
  }
  result.status = FileReadStatus::ok;
  return result;
}

bool replaceFile(const std::string& path, std::string_view contents) {
  FileReplacement replacement(path);
  if (replacement.open() && replacement.write(contents) && replacement.commit()) return true;
  // The replacement's destructor saves and restores errno, so this value survives its cleanup and
  // reaches the caller.
  errno = replacement.errorNumber();
  return false;
}

bool pathExists(const char* path) {
  struct stat info {};
  // stat follows symbolic links, so a dangling link counts as absent.
  return path != nullptr && *path != '\0' && ::stat(path, &info) == 0;
}

bool firstNonBlankIs(const char* path, char c) {
  UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd.get(), "rb"), &std::fclose);
  if (!file) return false;
  // The stream owns the descriptor once fdopen succeeds. Releasing it earlier would leak it when
  // fdopen fails; keeping it would close it twice.
  fd.release();
  int ch;
  while ((ch = std::fgetc(file.get())) != EOF)
    if (!std::isspace(static_cast<unsigned char>(ch))) return ch == static_cast<unsigned char>(c);
  return false;
}

std::size_t lastSeparator(std::string_view path) {
  return path.find_last_of("\\/");
}

}  // namespace qageocvt
