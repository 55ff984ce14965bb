/*
 * Changes a group of files in stages: all are prepared, then each is installed, then the members
 * to be removed are renamed aside. Until the last rename succeeds every step can be undone; only
 * then are the files set aside deleted and the replacements finished.
 */
#include "OutputFileSet.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HeldSignals.h"
#include "platform/FileReplacement.h"

namespace geocvt {

OutputFile& OutputFileSet::add(const std::string& path) {
  return m_files.emplace_back(path);
}

void OutputFileSet::removeWithCommit(const std::string& path) {
  m_removals.push_back(path);
}

bool OutputFileSet::open(std::string* error) {
  for (OutputFile& file : m_files)
    if (!file.open(error)) return false;
  return true;
}

bool OutputFileSet::commit(std::string* error) {
  const HeldSignals held;
  for (OutputFile& file : m_files)
    if (!file.prepare(error)) {
      *error += "; the old files stay";
      return false;
    }
  std::vector<OutputFile*> installed;
  std::vector<std::pair<std::string, std::string>> setAside;  // (member, where it went)
  // Undoes the steps in reverse order. A failed step clears the flag but does not stop the rest,
  // so as much as possible is put back.
  auto rollBack = [&] {
    bool restored = true;
    for (auto i = setAside.rbegin(); i != setAside.rend(); ++i)
      restored &= ::rename(i->second.c_str(), i->first.c_str()) == 0;
    for (auto i = installed.rbegin(); i != installed.rend(); ++i) restored &= (*i)->rollBack();
    *error += restored ? "; the old files stay" : "; the old files could not all be put back";
    return false;
  };
  for (OutputFile& file : m_files) {
    if (!file.install(error)) return rollBack();
    installed.push_back(&file);
  }
  for (const std::string& path : m_removals) {
    struct stat info {};
    // A member that never existed needs no removal; other lstat errors are left for setAside to
    // meet and report.
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) continue;
    std::string aside;
    if (const int reason = qageocvt::FileReplacement::setAside(path, &aside); reason != 0) {
      *error = "cannot remove the old " + path + ": " + std::strerror(reason);
      return rollBack();
    }
    setAside.emplace_back(path, aside);
  }
  // The new set is complete from here on, so a failed unlink leaves a stray file but does not fail
  // the commit.
  for (const auto& [path, aside] : setAside) ::unlink(aside.c_str());
  for (OutputFile& file : m_files) file.finish();
  return true;
}

}  // namespace geocvt
