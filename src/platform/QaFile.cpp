/*
 * Wraps a POSIX descriptor in whole-file open, read, write and seek calls that report failure by
 * their return value. Open prepares the new descriptor completely before it replaces the one held,
 * and the advisory lock lasts as long as that descriptor stays open.
 */
#include "platform/QaFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qageocvt {

CQaFile::CQaFile() = default;

CQaFile::~CQaFile() { Close(); }

int CQaFile::Open(const char* path, int mode) {
  if (path == nullptr || *path == '\0') return 0;
  const bool writing = mode != kRead;
  // O_NONBLOCK keeps a FIFO from blocking the open; it is cleared again below.
  int flags = (writing ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (writing && (mode & kCreate)) flags |= O_CREAT;
  UniqueFd fd(::open(path, flags, 0666));
  if (!fd.valid()) return 0;

  struct stat info {};
  // Checked before the lock and the truncation, so a FIFO, device or directory is turned away
  // untouched.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  if (::fcntl(fd.get(), F_SETFL, 0) != 0) return 0;
  // LOCK_NB makes a conflict fail at once. The lock belongs to this new descriptor, so it also
  // conflicts with one this object still holds: reopening a file that is open for writing needs a
  // Close first.
  if (::flock(fd.get(), (writing ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) return 0;
  // Truncation waits for the lock, so that a reader never sees a file cut short.
  if (writing && (mode & kCreate) && ::ftruncate(fd.get(), 0) != 0) return 0;

  // The old file is given up only now, so that a failed Open leaves it open and locked.
  Close();
  m_path = path;
  m_fd = std::move(fd);
  m_open = 1;
  return 1;
}

void CQaFile::Close() {
  m_fd.reset();
  m_path.clear();
  m_open = 0;
}

int CQaFile::Write(const void* buffer, int count) {
  if (!m_open || count <= 0) return 0;
  const auto* bytes = static_cast<const char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t n = ::write(m_fd.get(), bytes + done, static_cast<size_t>(count - done));
    // A signal that arrives before any byte is moved is no error; the same remainder is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

int CQaFile::Read(void* buffer, int count) {
  if (!m_open || count <= 0) return 0;
  auto* bytes = static_cast<char*>(buffer);
  int done = 0;
  while (done < count) {
    const ssize_t n = ::read(m_fd.get(), bytes + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    // 0 is the end of the file. A shorter count than asked for is returned, not an error.
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

std::uint32_t CQaFile::Seek(std::int64_t distance, int origin) {
  constexpr int kWhence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
  if (!m_open || origin < kBegin || origin > kEnd) return UINT32_MAX;
  const off_t position = ::lseek(m_fd.get(), static_cast<off_t>(distance), kWhence[origin]);
  if (position < 0) return UINT32_MAX;
  // Beyond 4 GiB only the low bits are returned: position 4294967301 gives 5, though the file
  // itself stands at the full position.
  return static_cast<std::uint32_t>(position);
}

int CQaFile::IsOpen() const { return m_fd.valid() ? 1 : 0; }

std::int64_t CQaFile::GetLength() const {
  struct stat info {};
  if (!m_open || ::fstat(m_fd.get(), &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_size);
}

}  // namespace qageocvt
