/*
 * Hands a fuzz input to code that reads from a path, by rewriting one temporary file that is
 * created on the first call and removed at normal exit.
 */
#include "FuzzInputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace qageocvt::fuzz {
namespace {

struct InputFile {
  std::string path;
  int fd = -1;

  InputFile() {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/qageocvt-fuzz-XXXXXX";
    fd = ::mkstemp(path.data());
    if (fd < 0) std::abort();
  }
  ~InputFile() {
    ::close(fd);
    ::unlink(path.c_str());
  }
};

}  // namespace

const std::string& writeInputFile(const std::uint8_t* data, std::size_t size) {
  static InputFile file;
  // Without this the tail of a longer earlier input would remain; size 0 leaves an empty file.
  if (::ftruncate(file.fd, 0) != 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    // A short write continues at the explicit offset done.
    const ssize_t n = ::pwrite(file.fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  return file.path;
}

}  // namespace qageocvt::fuzz
