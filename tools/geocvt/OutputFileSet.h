// Files that geocvt writes as one result, such as the members of a shapefile:
// every member is written to its own temporary first, and the set changes only
// when all are complete. The commit runs with SIGINT, SIGTERM and SIGHUP held
// back; it renames the members into place one by one, keeping each old member
// until the whole set is in place, and on a failure puts back the members it had
// already replaced (and the ones it had removed), so that the folder holds the
// old set or the new one, never a mixture.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "OutputFile.h"

namespace geocvt {

class OutputFileSet {
 public:
  OutputFileSet() = default;
  OutputFileSet(const OutputFileSet&) = delete;
  OutputFileSet& operator=(const OutputFileSet&) = delete;

  // A member written anew; the reference stays valid for the set's life.
  OutputFile& add(const std::string& path);
  // A member that the new set no longer has (an old .prj): removed in the commit.
  void removeWithCommit(const std::string& path);

  bool open(std::string* error);
  // False with the reason in *error, which also says whether the old set is
  // back in place.
  bool commit(std::string* error);

 private:
  std::list<OutputFile> m_files;
  std::vector<std::string> m_removals;
};

}  // namespace geocvt
