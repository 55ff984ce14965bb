/*
 * Lets shapelib read and write strings in memory through its file hooks. Opening decodes the
 * address of a set from the file name, finds the string by its extension and wraps it in a handle,
 * on which the later calls work until the close frees it. A set must therefore live on while
 * shapelib uses names made from it. The last error message is shared by all sets and the disk
 * hooks, and stays until it is replaced or cleared.
 */
#include "ShapelibMemoryFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace geocvt {
namespace {

constexpr std::string_view kPrefix = "qa-memory-";

std::string g_lastError;

// An open file: its contents and the position of the next read or write.
struct Handle {
  // Not owned: it points into the map of the set, whose entries stay in place when other
  // extensions are added.
  std::string* data;
  SAOffset position;
};

Handle* handleOf(SAFile file) {
  return reinterpret_cast<Handle*>(file);
}

SAFile openFile(const char* filename, const char* access) {
  const std::string_view name(filename);
  if (name.substr(0, kPrefix.size()) != kPrefix) return nullptr;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return nullptr;
  // The digits between the prefix and the last dot are the address as name() wrote it:
  // "qa-memory-1234.shp" gives 1234.
  const std::uintptr_t address = std::strtoull(
      std::string(name.substr(kPrefix.size(), dot - kPrefix.size())).c_str(), nullptr, 10);
  auto* set = reinterpret_cast<ShapelibMemoryFiles*>(address);
  // A missing file makes shapelib try the other spelling of the extension.
  std::string* data = set->file(std::string(name.substr(dot + 1)), access[0] == 'w');
  return data == nullptr ? nullptr : reinterpret_cast<SAFile>(new Handle{data, 0});
}

SAOffset readFile(void* p, SAOffset size, SAOffset count, SAFile file) {
  Handle* h = handleOf(file);
  // This keeps the division below from dividing by zero, and the unsigned difference from wrapping
  // when the position is past the end.
  if (size == 0 || h->position >= h->data->size()) return 0;
  // Only whole items count: with 10 bytes left and items of 4, two are read and the position moves
  // by 8.
  const SAOffset available = (h->data->size() - h->position) / size;
  const SAOffset n = count < available ? count : available;
  std::memcpy(p, h->data->data() + h->position, n * size);
  h->position += n * size;
  return n;
}

SAOffset writeFile(void* p, SAOffset size, SAOffset count, SAFile file) {
  Handle* h = handleOf(file);
  const SAOffset bytes = size * count;
  // A write inside the contents overwrites them; one past the end grows them, with zero bytes in
  // any gap that a seek has left.
  if (h->data->size() < h->position + bytes) h->data->resize(h->position + bytes);
  std::memcpy(h->data->data() + h->position, p, bytes);
  h->position += bytes;
  return count;
}

SAOffset seekFile(SAFile file, SAOffset offset, int whence) {
  Handle* h = handleOf(file);
  // The position is not held to the contents: beyond the end, reads give 0 items and a write fills
  // the gap.
  if (whence == SEEK_SET)
    h->position = offset;
  else if (whence == SEEK_CUR)
    h->position += offset;
  else
    h->position = h->data->size() + offset;
  return 0;
}

SAOffset tellFile(SAFile file) {
  return handleOf(file)->position;
}
int flushFile(SAFile) {
  return 0;
}

int closeFile(SAFile file) {
  delete handleOf(file);
  return 0;
}

int removeFile(const char*) {
  return 0;
}
void reportError(const char* message) {
  g_lastError = message;
}

}  // namespace

ShapelibMemoryFiles::ShapelibMemoryFiles() {
  // The defaults come first, so that the hooks not replaced below keep shapelib's own functions.
  SASetupDefaultHooks(&m_hooks);
  m_hooks.FOpen = openFile;
  m_hooks.FRead = readFile;
  m_hooks.FWrite = writeFile;
  m_hooks.FSeek = seekFile;
  m_hooks.FTell = tellFile;
  m_hooks.FFlush = flushFile;
  m_hooks.FClose = closeFile;
  m_hooks.Remove = removeFile;
  m_hooks.Error = reportError;
}

std::string ShapelibMemoryFiles::name(const std::string& extension) const {
  return std::string(kPrefix) + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "." +
         extension;
}

std::string* ShapelibMemoryFiles::file(const std::string& extension, bool truncate) {
  // An existing entry is emptied in place, so its address stays the same for handles already open
  // on it.
  if (truncate) return &m_files.insert_or_assign(extension, std::string()).first->second;
  const auto found = m_files.find(extension);
  return found == m_files.end() ? nullptr : &found->second;
}

const std::string& ShapelibMemoryFiles::contents(const std::string& extension) const {
  // Static, because the returned reference must outlive the call.
  static const std::string kNone;
  const auto found = m_files.find(extension);
  return found == m_files.end() ? kNone : found->second;
}

void ShapelibMemoryFiles::diskHooks(SAHooks* hooks) {
  SASetupDefaultHooks(hooks);
  hooks->Error = reportError;
}

const std::string& ShapelibMemoryFiles::lastError() {
  return g_lastError;
}
void ShapelibMemoryFiles::clearLastError() {
  g_lastError.clear();
}

}  // namespace geocvt
