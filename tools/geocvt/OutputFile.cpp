#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileIo.h"

namespace geocvt {

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {}

OutputFile::~OutputFile() {
  if (m_file && m_file != stdout) std::fclose(m_file);
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
}

bool OutputFile::open(std::string* error) {
  if (m_path.empty()) {
    m_file = stdout;
    return true;
  }
  const size_t sep = qageocvt::lastSeparator(m_path);
  const std::string folder = sep == std::string::npos ? std::string() : m_path.substr(0, sep + 1);
  std::string temp = folder + ".geocvt-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot create a file beside " + m_path + ": " + std::strerror(errno);
    return false;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  m_temporary = temp;
  m_file = ::fdopen(fd, "wb");
  if (!m_file) {
    ::close(fd);
    *error = "cannot write " + m_path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool OutputFile::write(std::string_view data) {
  return std::fwrite(data.data(), 1, data.size(), m_file) == data.size();
}

bool OutputFile::commit(std::string* error) {
  if (m_file == stdout) {
    if (std::fflush(stdout) != 0) {
      *error = std::string("cannot write the output: ") + std::strerror(errno);
      return false;
    }
    return true;
  }
  const bool closed = std::fclose(m_file) == 0;
  m_file = nullptr;
  if (!closed || ::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
    *error = "cannot write " + m_path + ": " + std::strerror(errno);
    return false;
  }
  m_temporary.clear();
  return true;
}

}  // namespace geocvt
