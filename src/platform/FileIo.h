// Small file helpers shared by the parameter-file readers and writers.
// Paths accept either separator, '\\' or '/'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qageocvt {

enum class FileReadStatus { ok, missing, unreadable, tooLarge };

struct FileReadResult {
  FileReadStatus status = FileReadStatus::unreadable;
  std::string contents;
};

// Reads a whole regular file of at most maxSize bytes; anything else (a FIFO, a
// device, a folder) is unreadable, without waiting on it.
FileReadResult readWholeFile(const std::string& path, std::size_t maxSize);

// Replaces (or creates) the file at path with contents through FileReplacement:
// never half-written, symbolic links followed, owner and mode kept, read-only
// files refused. On failure errno tells why.
bool replaceFile(const std::string& path, std::string_view contents);

// The file-existence test: true when the path names an entry of the file system.
bool pathExists(const char* path);

// True when the path names a regular file that opens for reading and whose first
// character that is not white space is c (a file of white space only gives
// false). Other kinds of file (a FIFO) give false without waiting on them.
bool firstNonBlankIs(const char* path, char c);

// Position of the last '\\' or '/' in path, or npos.
std::size_t lastSeparator(std::string_view path);

}  // namespace qageocvt
