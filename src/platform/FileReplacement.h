// Writes a file's new contents so that a reader never sees a half-written file.
//
// The data goes to a temporary file in the target's folder, which replaces the
// target by rename only when every write succeeded; a failed or abandoned
// replacement removes the temporary and leaves the target as it was. Where the
// file system allows, the temporary has no name until the commit (O_TMPFILE, then
// linkat), so a process that dies on the way leaves nothing behind.
//
// What the target is decides how it is written:
// - a symbolic link: its final target is written, the link stays;
// - a regular file without any write permission bit (read-only), or one that
//   cannot be opened for writing: refused, left unchanged (EACCES and the like);
// - a regular file whose owner or group the temporary cannot be given, or whose
//   folder takes no new file: written in place, which keeps owner, group and mode
//   but is not atomic. The data is held in an unnamed spool file (in $TMPDIR or
//   /tmp, else in memory) until the commit, which only then overwrites and cuts
//   the target: a failed or abandoned write leaves it as it was;
// - any other existing regular file: replaced, the temporary taking its owner,
//   group and permission bits first;
// - an existing entry that is not a regular file (a FIFO, a device such as
//   /dev/null): written directly, as a shell redirection does (opening a FIFO
//   waits for its reader);
// - a folder: refused (EISDIR);
// - no entry: created with mode 0666 less the umask.
//
// Temporary names are short (".qa" and six characters) whatever the target's name,
// so a name near the file system's limit can be replaced. Nothing here touches
// signals; every named temporary is published (TemporaryNames.h) from just before
// it is made until it is removed or renamed, so that a program's own signal
// handler can remove it.
#pragma once

#include <climits>

#include <array>
#include <string>
#include <string_view>

#include "platform/UniqueFd.h"

namespace qageocvt {

enum class TemporaryKind {
  unnamedWhereSupported,  // O_TMPFILE where the file system has it, else named
  named,                  // always a named temporary
};

class FileReplacement {
 public:
  enum class Method { none, replace, inPlace, direct };

  explicit FileReplacement(std::string path,
                           TemporaryKind kind = TemporaryKind::unnamedWhereSupported);
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement();  // not committed: the temporary is removed

  // Decides how the target is written and opens what is written to; false with
  // errorNumber() when the target cannot be written.
  bool open();
  // False after the first failed write; every later write and the commit fail too.
  bool write(std::string_view data);
  // Makes the written data the target's contents. False, with the target as it
  // was (unless it was written directly), when any write failed or the data
  // cannot be made durable.
  bool commit();

  // The commit in steps, for files that must change together. prepare() does
  // all that may fail short of touching the target (the data made durable, an
  // unnamed temporary given its name). install() makes the data the target's
  // contents but keeps the old ones (under a temporary name beside it, or in a
  // spool when written in place) until finish() drops them or rollBack() puts
  // them back; a target that did not exist is removed again. A failed install()
  // leaves the target as it was. Data written directly cannot be taken back.
  bool prepare();
  bool install();
  bool rollBack();
  void finish();

  // Moves the file at path aside under a fresh temporary name in its folder,
  // which *aside receives; 0, else the error (the file then stays).
  static int setAside(const std::string& path, std::string* aside);

  int errorNumber() const { return m_error; }
  Method method() const { return m_method; }
  // The named temporary file while one exists, else an empty text. The storage
  // stays put for the object's life and its first byte is written last, so a
  // signal handler may read it at any moment.
  const char* temporaryPath() const { return m_temporaryName.data(); }
  // The file that is finally written: the path with its symbolic links followed.
  const std::string& target() const { return m_target; }

 private:
  bool fail(int error);
  bool openTemporary(const std::string& folder);
  bool openNamedTemporary(const std::string& folder);
  bool linkUnnamedTemporary(const std::string& folder);
  void discardTemporary();
  bool installData(bool keepOld);
  int keepOldTarget();

  std::string m_path;
  TemporaryKind m_kind;
  std::string m_target;
  void setTemporaryName(const std::string& name);

  std::string m_temporary;
  std::array<char, PATH_MAX> m_temporaryName{};
  UniqueFd m_fd;          // the temporary, the spool (in place) or the target (direct)
  UniqueFd m_inPlace;     // the target written in place
  UniqueFd m_oldData;     // in place, from install() on: the target's old contents
  std::string m_oldName;  // replaced, from install() on: the old target's second name
  Method m_method = Method::none;
  bool m_prepared = false;
  bool m_installed = false;
  bool m_unnamed = false;
  bool m_failed = false;
  int m_error = 0;
};

}  // namespace qageocvt
