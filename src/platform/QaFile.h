// CQaFile: a thin owner of one operating-system file handle, opened, used and
// closed within one call by the GeoID file reader.
//
// While a file is open, other processes may read it but not write it: a reader
// holds a shared advisory lock (flock), a writer an exclusive one, and an Open
// that cannot get its lock at once fails. Only regular files are opened.
// Paths are kept as given; one the system refuses (too long, missing folder)
// makes Open fail.
#pragma once

#include <cstdint>
#include <string>

#include "platform/UniqueFd.h"

namespace qageocvt {

class CQaFile {
 public:
  // Open modes: 0 reads an existing file; any other value reads and writes, and
  // with kCreate set the file is created or truncated (else it must exist).
  static constexpr int kRead = 0;
  static constexpr int kReadWrite = 0x0001;
  static constexpr int kCreate = 0x1000;

  enum SeekOrigin { kBegin = 0, kCurrent = 1, kEnd = 2 };

  CQaFile();
  CQaFile(const CQaFile&) = delete;
  CQaFile& operator=(const CQaFile&) = delete;
  virtual ~CQaFile();

  // 1 on success (handle, path and flag are kept); 0 on failure, nothing changed.
  virtual int Open(const char* path, int mode);
  // Closes the handle if one is open; the object is closed afterwards.
  virtual void Close();
  // Writes count bytes at the current position; the number of bytes written.
  virtual int Write(const void* buffer, int count);
  // Reads up to count bytes; the number read (less only at the end of the file).
  virtual int Read(void* buffer, int count);
  // Moves the position; the low 32 bits of the new position (0xFFFFFFFF on failure).
  virtual std::uint32_t Seek(std::int64_t distance, int origin);

  int IsOpen() const;
  // Size of the open file in bytes; 0 when closed.
  std::int64_t GetLength() const;

 private:
  UniqueFd m_fd;
  int m_open = 0;
  std::string m_path;
};

}  // namespace qageocvt
