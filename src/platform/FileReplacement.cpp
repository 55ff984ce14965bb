#include "platform/FileReplacement.h"

#include "platform/TemporaryNames.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace qageocvt {
namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit on a path's links
constexpr int kNameAttempts = 100;
constexpr const char* kTemporaryPrefix = ".qa";
constexpr std::size_t kSuffixLength = 6;
constexpr std::string_view kNameCharacters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr const char* kProcFds = "/proc/self/fd";

// The folder part of a path, with its '/', or empty for a name in the current folder.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path with its symbolic links followed; the last name need not exist (a
// dangling link names the file to create).
std::optional<std::string> followLinks(std::string path, int* error) {
  for (int depth = 0; depth < kMaxLinks; ++depth) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      *error = length < 0 ? errno : ENAMETOOLONG;
      return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    path = target.front() == '/' ? target : folderOf(path) + target;
  }
  *error = ELOOP;
  return std::nullopt;
}

std::string randomSuffix() {
  unsigned char bytes[kSuffixLength] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    static std::atomic<unsigned long long> counter{0};
    unsigned long long mix = static_cast<unsigned long long>(
                                 std::chrono::steady_clock::now().time_since_epoch().count()) ^
                             (static_cast<unsigned long long>(::getpid()) << 32) ^
                             (counter++ * 0x9E3779B97F4A7C15ull);
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(mix);
      mix = mix >> 8 | mix << 56;
    }
  }
  std::string suffix;
  for (unsigned char b : bytes) suffix += kNameCharacters[b % kNameCharacters.size()];
  return suffix;
}

// Calls create(name) with fresh short names in folder until one is not taken;
// 0 on success, else the error.
template <typename Create>
int withFreshName(const std::string& folder, std::string& name, Create create) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = folder + kTemporaryPrefix + randomSuffix();
    if (create(name)) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Failures to make a file beside the target, or to hand it the target's owner,
// after which writing the target in place still does what a direct write would.
bool placeRefused(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

// An unnamed file that holds data on its way elsewhere: in $TMPDIR (or /tmp)
// where the file system has O_TMPFILE, else in memory.
UniqueFd openSpool() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  UniqueFd spool(::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  if (!spool.valid()) spool.reset(::memfd_create("qageocvt-spool", MFD_CLOEXEC));
  return spool;
}

// Writes the whole of `from` over the start of `to` and cuts `to` there; the
// space is reserved first where the file system can, so that a full disk shows
// before the first byte changes. 0 on success, else the error.
int copyOver(int from, int to) {
  struct stat info {};
  if (::fstat(from, &info) != 0) return errno;
  const off_t size = info.st_size;
  if (size > 0 && ::fallocate(to, 0, 0, size) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
    return errno;
  std::string buffer(1 << 16, '\0');
  for (off_t done = 0; done < size;) {
    const ssize_t n = ::pread(from, buffer.data(), buffer.size(), done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    for (ssize_t put = 0; put < n;) {
      const ssize_t m =
          ::pwrite(to, buffer.data() + put, static_cast<std::size_t>(n - put), done + put);
      if (m < 0 && errno == EINTR) continue;
      if (m <= 0) return m < 0 ? errno : EIO;
      put += m;
    }
    done += n;
  }
  if (::ftruncate(to, size) != 0 || ::fsync(to) != 0) return errno;
  return 0;
}

}  // namespace

FileReplacement::FileReplacement(std::string path, TemporaryKind kind)
    : m_path(std::move(path)), m_kind(kind) {
  publishTemporaryName(m_temporaryName.data());
}

FileReplacement::~FileReplacement() {
  const int saved = errno;
  if (m_installed) finish();
  discardTemporary();
  withdrawTemporaryName(m_temporaryName.data());
  errno = saved;
}

bool FileReplacement::fail(int error) {
  m_failed = true;
  m_error = error;
  return false;
}

void FileReplacement::setTemporaryName(const std::string& name) {
  m_temporaryName[0] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (name.empty() || name.size() >= m_temporaryName.size()) return;
  std::memcpy(m_temporaryName.data() + 1, name.data() + 1, name.size() - 1);
  m_temporaryName[name.size()] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  m_temporaryName[0] = name[0];
}

bool FileReplacement::openNamedTemporary(const std::string& folder) {
  std::string name;
  // The name is published before the file is made, so that no moment is left in
  // which a signal could leave it behind.
  const int error = withFreshName(folder, name, [&](const std::string& candidate) {
    setTemporaryName(candidate);
    m_fd.reset(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
    if (m_fd.valid()) return true;
    const int reason = errno;
    setTemporaryName({});
    errno = reason;
    return false;
  });
  if (error != 0) return fail(error);
  m_temporary = name;
  return true;
}

bool FileReplacement::openTemporary(const std::string& folder) {
  if (m_kind == TemporaryKind::unnamedWhereSupported && ::access(kProcFds, X_OK) == 0) {
    const std::string where = folder.empty() ? "." : folder;
    m_fd.reset(::open(where.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (m_fd.valid()) {
      m_unnamed = true;
      return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return fail(errno);
  }
  return openNamedTemporary(folder);
}

bool FileReplacement::linkUnnamedTemporary(const std::string& folder) {
  const std::string self = std::string(kProcFds) + "/" + std::to_string(m_fd.get());
  std::string name;
  const int error = withFreshName(folder, name, [&](const std::string& candidate) {
    setTemporaryName(candidate);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    const int reason = errno;
    setTemporaryName({});
    errno = reason;
    return false;
  });
  if (error != 0) return fail(error);
  m_temporary = name;
  return true;
}

void FileReplacement::discardTemporary() {
  setTemporaryName({});
  if (!m_temporary.empty()) ::unlink(m_temporary.c_str());
  m_temporary.clear();
  if (m_method == Method::replace) m_fd.reset();
}

bool FileReplacement::open() {
  if (m_method != Method::none || m_path.empty()) return fail(m_path.empty() ? ENOENT : EINVAL);
  int error = 0;
  const std::optional<std::string> target = followLinks(m_path, &error);
  if (!target) return fail(error);
  m_target = *target;
  const std::string folder = folderOf(m_target);

  struct stat info {};
  if (::stat(m_target.c_str(), &info) != 0) {
    if (errno != ENOENT) return fail(errno);
    if (!openTemporary(folder)) return false;
    m_method = Method::replace;
    return true;
  }
  if (S_ISDIR(info.st_mode)) return fail(EISDIR);
  if (!S_ISREG(info.st_mode)) {
    m_fd.reset(::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!m_fd.valid()) return fail(errno);
    m_method = Method::direct;
    return true;
  }
  // A file without any write permission is read-only, for its owner and root too.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return fail(EACCES);
  UniqueFd existing(::open(m_target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!existing.valid()) return fail(errno);

  m_method = Method::replace;
  if (openTemporary(folder)) {
    struct stat made {};
    const bool sameOwner =
        ::fstat(m_fd.get(), &made) == 0 && made.st_uid == info.st_uid && made.st_gid == info.st_gid;
    if ((sameOwner || ::fchown(m_fd.get(), info.st_uid, info.st_gid) == 0) &&
        ::fchmod(m_fd.get(), info.st_mode & 07777) == 0)
      return true;
    fail(errno);
  }
  discardTemporary();
  m_unnamed = false;
  if (!placeRefused(m_error)) return false;
  m_fd = openSpool();
  if (!m_fd.valid()) return fail(errno);
  m_inPlace = std::move(existing);
  m_method = Method::inPlace;
  m_failed = false;
  m_error = 0;
  return true;
}

bool FileReplacement::write(std::string_view data) {
  if (m_failed || !m_fd.valid()) return fail(m_error != 0 ? m_error : EBADF);
  while (!data.empty()) {
    const ssize_t n = ::write(m_fd.get(), data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? errno : EIO);
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool FileReplacement::prepare() {
  if (m_prepared) return true;
  if (m_failed || !m_fd.valid()) {
    discardTemporary();
    return fail(m_error != 0 ? m_error : EBADF);
  }
  if (m_method == Method::replace &&
      (::fsync(m_fd.get()) != 0 || (m_unnamed && !linkUnnamedTemporary(folderOf(m_target))) ||
       ::close(m_fd.release()) != 0)) {
    const int error = m_failed ? m_error : errno;
    discardTemporary();
    return fail(error);
  }
  m_prepared = true;
  return true;
}

int FileReplacement::setAside(const std::string& path, std::string* aside) {
  std::string name;
  int error = withFreshName(folderOf(path), name, [](const std::string& candidate) {
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    return fd >= 0 && ::close(fd) == 0;
  });
  if (error != 0) return error;
  if (::rename(path.c_str(), name.c_str()) != 0) {
    error = errno;
    ::unlink(name.c_str());
    return error;
  }
  *aside = name;
  return 0;
}

// The old target stays under a second name (a hard link) while the new one is
// renamed over it; where the file system has no hard links, it moves aside and
// the target is missing until the rename.
int FileReplacement::keepOldTarget() {
  struct stat info {};
  if (::lstat(m_target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
  std::string name;
  const int error = withFreshName(folderOf(m_target), name, [&](const std::string& candidate) {
    return ::link(m_target.c_str(), candidate.c_str()) == 0;
  });
  if (error == 0) {
    m_oldName = name;
    return 0;
  }
  return setAside(m_target, &m_oldName);
}

bool FileReplacement::installData(bool keepOld) {
  if (m_installed || !prepare()) return m_installed ? fail(EINVAL) : false;
  if (m_method == Method::direct) {
    if (::close(m_fd.release()) != 0) return fail(errno);
  } else if (m_method == Method::inPlace) {
    if (keepOld) {
      const UniqueFd reading(::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
      if (!reading.valid()) return fail(errno);
      m_oldData = openSpool();
      if (!m_oldData.valid()) return fail(errno);
      if (const int error = copyOver(reading.get(), m_oldData.get()); error != 0)
        return fail(error);
    }
    if (const int error = copyOver(m_fd.get(), m_inPlace.get()); error != 0) {
      if (keepOld) copyOver(m_oldData.get(), m_inPlace.get());
      return fail(error);
    }
  } else {
    if (keepOld) {
      if (const int error = keepOldTarget(); error != 0) {
        discardTemporary();
        return fail(error);
      }
    }
    // From the rename on, the name is the target's: no longer a temporary to remove.
    setTemporaryName({});
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
      const int error = errno;
      if (!m_oldName.empty()) {
        struct stat info {};
        if (::lstat(m_target.c_str(), &info) != 0)
          ::rename(m_oldName.c_str(), m_target.c_str());
        else
          ::unlink(m_oldName.c_str());
        m_oldName.clear();
      }
      discardTemporary();
      return fail(error);
    }
    m_temporary.clear();
  }
  m_installed = true;
  return true;
}

bool FileReplacement::install() {
  return installData(true);
}

bool FileReplacement::rollBack() {
  if (!m_installed) {
    discardTemporary();
    return true;
  }
  if (m_method == Method::direct) return fail(EINVAL);
  if (m_method == Method::inPlace) {
    const int error = copyOver(m_oldData.get(), m_inPlace.get());
    m_oldData.reset();
    if (error != 0) return fail(error);
  } else if (!m_oldName.empty()) {
    if (::rename(m_oldName.c_str(), m_target.c_str()) != 0) return fail(errno);
    m_oldName.clear();
  } else if (::unlink(m_target.c_str()) != 0 && errno != ENOENT) {
    return fail(errno);
  }
  m_installed = false;
  return true;
}

void FileReplacement::finish() {
  if (!m_oldName.empty()) ::unlink(m_oldName.c_str());
  m_oldName.clear();
  m_oldData.reset();
  m_fd.reset();
  m_inPlace.reset();
}

bool FileReplacement::commit() {
  if (!installData(false)) return false;
  if (m_inPlace.valid() && ::close(m_inPlace.release()) != 0) return fail(errno);
  finish();
  return true;
}

}  // namespace qageocvt
