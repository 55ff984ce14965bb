/*
 * Runs one save function against files that are awkward to replace: read-only, behind a symbolic
 * link, private, long-named, or in a folder that admits no new files. Contents are compared with a
 * reference save made first by the same function, so the checks need no knowledge of the format.
 */
#include "support/SaveTargets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace qageocvt::test {
namespace {

constexpr const char* kOld = "old contents\n";

struct stat statOf(const std::string& path) {
  // lstat reports on a link itself, which lets the caller see whether it was replaced by a regular
  // file.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

// What a save over a file holding kOld writes.
std::string expectedOver(const TempDir& dir, const std::function<int(const char*)>& save) {
  const std::string reference = dir.file("reference");
  writeFile(reference, kOld);
  save(reference.c_str());
  return readFile(reference);
}

}  // namespace

void checkSaveTargets(const std::function<int(const char*)>& save, const char* what) {
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string expected = expectedOver(dir, save);
  // If the save left the old text, the later content comparisons would pass without proving
  // anything, so the check ends here.
  ASSERT_NE(expected, kOld) << what << ": the reference save wrote nothing";

  const std::string readOnly = dir.file("read-only");
  writeFile(readOnly, kOld);
  ::chmod(readOnly.c_str(), 0444);
  // The refusal is expected of root too, although the system would let root write to a 0444 file.
  EXPECT_EQ(save(readOnly.c_str()), 0) << what << ": read-only file";
  EXPECT_EQ(readFile(readOnly), kOld) << what << ": read-only file";
  EXPECT_EQ(statOf(readOnly).st_mode & 07777, 0444u) << what << ": read-only file";

  std::filesystem::create_directory(dir.file("real"));
  const std::string linked = dir.file("real/linked");
  writeFile(linked, kOld);
  // The link's text is relative to its own folder, so it leads to real/linked there. Renaming a
  // new file over the link would destroy it.
  const std::string link = dir.file("link");
  ::symlink("real/linked", link.c_str());
  EXPECT_EQ(save(link.c_str()), 1) << what << ": symbolic link";
  EXPECT_TRUE(S_ISLNK(statOf(link).st_mode)) << what << ": the link stays a link";
  EXPECT_EQ(readFile(linked), expected) << what << ": the linked file is written";

  const std::string secret = dir.file("secret");
  writeFile(secret, kOld);
  ::chmod(secret.c_str(), 0600);
  const bool root = ::geteuid() == 0;
  // With another owner than the running user, a replacement file that did not restore ownership
  // would be noticed.
  if (root) ::chown(secret.c_str(), kNobody, kNogroup);
  EXPECT_EQ(save(secret.c_str()), 1) << what << ": mode 0600";
  EXPECT_EQ(statOf(secret).st_mode & 07777, 0600u) << what << ": mode kept";
  if (root) EXPECT_EQ(statOf(secret).st_uid, kNobody) << what << ": owner kept";
  EXPECT_EQ(readFile(secret), expected) << what << ": mode 0600";

  // 4 + 1 + 250 characters, relative to the folder.
  std::filesystem::create_directory(dir.file("abcd"));
  const std::string longName = "abcd/" + std::string(250, 'n');
  const std::string previous = std::filesystem::current_path().string();
  std::filesystem::current_path(dir.path());
  const int longSaved = save(longName.c_str());
  std::filesystem::current_path(previous);
  EXPECT_EQ(longSaved, 1) << what << ": 250-character name in a 255-character path";
  const std::string fresh = dir.file("fresh");
  // The long name did not exist before, so it is compared with a save to another new file, not
  // with one made over old contents.
  save(fresh.c_str());
  EXPECT_EQ(readFile(dir.file(longName)), readFile(fresh)) << what << ": 250-character name";

  const std::string locked = dir.file("locked");
  std::filesystem::create_directory(locked);
  const std::string inLocked = locked + "/file";
  writeFile(inLocked, kOld);
  // Mode 0555 stops new files only for ordinary users, so root hands the file to kNobody and saves
  // as that user.
  if (root) ::chown(inLocked.c_str(), kNobody, kNogroup);
  ::chmod(locked.c_str(), 0555);
  // A save in place that fails on the way (a full disk: every write beyond one
  // byte fails) leaves the file as it was, and only then does one succeed.
  const int full = runUnprivileged([&] {
    // The limit cannot be raised again without privilege, so it is set only in the child.
    limitFileSize(1);
    return save(inLocked.c_str()) == 0 ? 0 : 1;
  });
  EXPECT_EQ(full, 0) << what << ": a save in place on a full disk answers 0";
  EXPECT_EQ(readFile(inLocked), kOld) << what << ": a failed save in place keeps the old file";
  // Zero means the save returned 1; a child that could not drop its privileges exits with 99 and
  // fails the check too.
  const int status = runUnprivileged([&] { return save(inLocked.c_str()) == 1 ? 0 : 1; });
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(status, 0) << what << ": writable file in a read-only folder";
  EXPECT_EQ(readFile(inLocked), expected) << what << ": written in place";
}

}  // namespace qageocvt::test
