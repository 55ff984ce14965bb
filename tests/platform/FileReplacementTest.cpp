// Replacing files: what the target is decides how it is written, a failed write
// never replaces it, and no temporary file stays behind.
#include "platform/FileReplacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "platform/FileIo.h"
#include "platform/TemporaryNames.h"
#include "platform/UniqueFd.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

using namespace qageocvt;
using test::readFile;
using test::TempDir;
using test::writeFile;

namespace {

// A set lets a test compare the whole contents of a folder whatever the listing order.
// directory_iterator leaves out "." and "..", so an empty folder gives an empty set.
std::set<std::string> entries(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// lstat describes a link itself and not the file it names, which the S_ISLNK checks depend on. For
// an absent path the structure stays zeroed.
struct stat statOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info;
}

// A folder that user nobody can enter when the tests run as root.
std::string openFolder(const TempDir& dir, const std::string& name, mode_t mode) {
  ::chmod(dir.path().c_str(), 0755);
  const std::string folder = dir.file(name);
  // The umask can narrow the mode at creation, so the chmod that follows sets the exact bits.
  std::filesystem::create_directory(folder);
  ::chmod(folder.c_str(), mode);
  return folder;
}

TEST(FileReplacement, ReadOnlyFileIsLeftUnchanged) {
  TempDir dir;
  const std::string path = dir.file("ro.gcd");
  writeFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // errno keeps its value from earlier calls; clearing it ties the EACCES below to this
  // replaceFile.
  errno = 0;
  EXPECT_FALSE(replaceFile(path, "new")) << "no write bit: read-only, also for root";
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(readFile(path), "old");
  EXPECT_EQ(statOf(path).st_mode & 07777, 0444u);
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{"ro.gcd"});
}

TEST(FileReplacement, SymbolicLinksAreFollowed) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("real"));
  const std::string real = dir.file("real/target.gcd");
  writeFile(real, "old");
  const std::string link = dir.file("link.gcd");
  // The link text is relative, so it has to be resolved from the folder that holds the link, not
  // from the working directory.
  ASSERT_EQ(::symlink("real/target.gcd", link.c_str()), 0);
  const std::string chain = dir.file("chain.gcd");
  ASSERT_EQ(::symlink("link.gcd", chain.c_str()), 0);

  ASSERT_TRUE(replaceFile(chain, "through two links"));
  EXPECT_TRUE(S_ISLNK(statOf(chain).st_mode)) << "the link stays a link";
  EXPECT_TRUE(S_ISLNK(statOf(link).st_mode));
  EXPECT_EQ(readFile(real), "through two links") << "the linked file is written";
  EXPECT_EQ(entries(dir.file("real")), std::set<std::string>{"target.gcd"});

  const std::string dangling = dir.file("dangling.gcd");
  ASSERT_EQ(::symlink("real/new.gcd", dangling.c_str()), 0);
  ASSERT_TRUE(replaceFile(dangling, "created"));
  EXPECT_TRUE(S_ISLNK(statOf(dangling).st_mode));
  EXPECT_EQ(readFile(dir.file("real/new.gcd")), "created") << "a dangling link names the file";

  const std::string loop = dir.file("loop");
  // This link names itself, so following it would go on without end; the call has to give up with
  // ELOOP.
  ASSERT_EQ(::symlink("loop", loop.c_str()), 0);
  errno = 0;
  EXPECT_FALSE(replaceFile(loop, "x"));
  EXPECT_EQ(errno, ELOOP);
}

TEST(FileReplacement, NamesNearTheFileSystemLimit) {
  TempDir dir;
  // A file name can have at most 255 bytes on the usual Linux file systems. A temporary named
  // after its target plus a suffix would fail here: six more characters already take 250 to 256.
  for (const std::size_t length : {250u, 255u}) {
    const std::string path = dir.file(std::string(length, 'n'));
    writeFile(path, "old");
    EXPECT_TRUE(replaceFile(path, "new")) << length << "-character name";
    EXPECT_EQ(readFile(path), "new") << length << "-character name";
    ::unlink(path.c_str());
  }
  FileReplacement named(dir.file(std::string(255, 'm')), TemporaryKind::named);
  ASSERT_TRUE(named.open());
  const std::string temporary = named.temporaryPath();
  // The temporary has to be in the target's own folder, because rename() works only within one
  // file system.
  EXPECT_EQ(temporary.substr(0, dir.path().size() + 1), dir.path() + "/");
  EXPECT_EQ(temporary.size() - dir.path().size() - 1, 9u) << "short: .qa and six characters";
}

TEST(FileReplacement, KeepsModeAndOwner) {
  TempDir dir;
  const std::string path = dir.file("secret.txt");
  writeFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  const bool root = ::geteuid() == 0;
  // Only root can give a file to another user, so the owner is checked just in that case; the mode
  // is checked in both.
  if (root) ASSERT_EQ(::chown(path.c_str(), test::kNobody, test::kNogroup), 0);
  ASSERT_TRUE(replaceFile(path, "new"));
  const struct stat info = statOf(path);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(info.st_uid, test::kNobody);
    EXPECT_EQ(info.st_gid, test::kNogroup);
  }
  EXPECT_EQ(readFile(path), "new");
}

TEST(FileReplacement, NewFilesTakeTheUmask) {
  TempDir dir;
  // The umask belongs to the whole process, so it is put back before the assertion, which can
  // leave the test early.
  const mode_t old = ::umask(027);
  const bool written = replaceFile(dir.file("new.txt"), "x");
  ::umask(old);
  ASSERT_TRUE(written);
  EXPECT_EQ(statOf(dir.file("new.txt")).st_mode & 07777, 0640u) << "hand: 0666 & ~027";
}

TEST(FileReplacement, ReadOnlyFolderFallsBackToWritingInPlace) {
  TempDir dir;
  const std::string folder = openFolder(dir, "locked", 0777);
  const std::string path = folder + "/mine.gcd";
  // If the file were not cut to its new length, writing "new" over these bytes would leave "
  // contents, longer than the new ones" behind it.
  writeFile(path, "old contents, longer than the new ones");
  // The body below runs as an unprivileged user, who could not write a file of mode 0640 that
  // still belonged to root.
  if (::geteuid() == 0) ASSERT_EQ(::chown(path.c_str(), test::kNobody, test::kNogroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // Without its write bit the folder takes no new entries, hence no temporary and no rename, while
  // the file in it can still be opened for writing.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const int status = test::runUnprivileged([&] {
    FileReplacement replacement(path);
    if (!replacement.open()) return 1;
    if (replacement.method() != FileReplacement::Method::inPlace) return 2;
    if (!replacement.write("new") || !replacement.commit()) return 3;
    errno = 0;
    // A new name has no existing file to write in place, so the fallback cannot help and the
    // folder's EACCES comes through.
    if (replaceFile(folder + "/other.gcd", "x") || errno != EACCES) return 4;
    return 0;
  });
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(status, 0) << "1 not opened, 2 not in place, 3 not written, 4 a new file was made";
  EXPECT_EQ(readFile(path), "new");
  EXPECT_EQ(statOf(path).st_mode & 07777, 0640u);
  EXPECT_EQ(entries(folder), std::set<std::string>{"mine.gcd"});
}

TEST(FileReplacement, InPlaceTargetChangesOnlyAtTheCommit) {
  // Each row writes in place over a file whose folder takes no new entry: the
  // target must hold its old contents until a commit of a complete write.
  struct Row {
    const char* what;
    bool fullDisk;  // every write past 1 KiB fails
    bool commit;
    const char* expected;
  };
  const std::string old = "old contents, longer than the new ones\n";
  // At 3000 bytes this passes the 1024-byte limit of the full-disk row, so a complete write is
  // impossible there.
  const std::string fresh(3000, 'n');
  const Row rows[] = {
      {"abandoned before its commit", false, false, "old"},
      {"a write failing on a full disk", true, true, "old"},
      {"committed", false, true, "new"},
  };
  for (const Row& row : rows) {
    TempDir dir;
    const std::string folder = openFolder(dir, "locked", 0777);
    const std::string path = folder + "/mine.gcd";
    writeFile(path, old);
    if (::geteuid() == 0) ASSERT_EQ(::chown(path.c_str(), test::kNobody, test::kNogroup), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const int status = test::runUnprivileged([&] {
      if (row.fullDisk) test::limitFileSize(1024);
      FileReplacement replacement(path);
      if (!replacement.open()) return 1;
      if (replacement.method() != FileReplacement::Method::inPlace) return 2;
      // The result is left unchecked because the rows differ in it. What counts is that the target
      // still holds its old contents here and that a commit after a failed write leaves them too.
      replacement.write(fresh);
      if (readFile(path) != old) return 3;
      if (row.commit) replacement.commit();
      return 0;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(status, 0) << row.what << ": 1 not opened, 2 not in place, 3 changed by the write";
    EXPECT_EQ(readFile(path), std::string(row.expected) == "old" ? old : fresh) << row.what;
    EXPECT_EQ(entries(folder), std::set<std::string>{"mine.gcd"}) << row.what;
  }
}

TEST(FileReplacement, InstallKeepsTheOldContentsUntilFinishOrRollBack) {
  // The steps that a set of files commits with: after install() the target has
  // the new contents, rollBack() brings back the old ones (or no file, where
  // there was none), finish() drops them; no temporary stays either way.
  struct Row {
    const char* what;
    bool exists;
    bool inPlace;  // the folder takes no new entry
    bool rollBack;
  };
  // There is no row that creates a file in place: a folder that takes no new entry cannot get one,
  // so inPlace goes with exists.
  const Row rows[] = {
      {"replaced, rolled back", true, false, true}, {"replaced, finished", true, false, false},
      {"created, rolled back", false, false, true}, {"created, finished", false, false, false},
      {"in place, rolled back", true, true, true},  {"in place, finished", true, true, false},
  };
  for (const Row& row : rows) {
    for (const TemporaryKind kind : {TemporaryKind::unnamedWhereSupported, TemporaryKind::named}) {
      const std::string label =
          std::string(row.what) + (kind == TemporaryKind::named ? ", named" : ", unnamed");
      TempDir dir;
      const std::string folder = openFolder(dir, "set", 0777);
      const std::string path = folder + "/member.dbf";
      if (row.exists) {
        writeFile(path, "old");
        if (::geteuid() == 0) ASSERT_EQ(::chown(path.c_str(), test::kNobody, test::kNogroup), 0);
      }
      if (row.inPlace) ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
      const int status = test::runUnprivileged([&] {
        FileReplacement replacement(path, kind);
        // The steps run in this order: open, write, prepare, install, then either rollBack or
        // finish. The new contents are already visible at the target after install, before that
        // last choice.
        if (!replacement.open() || !replacement.write("new") || !replacement.prepare()) return 1;
        if ((replacement.method() == FileReplacement::Method::inPlace) != row.inPlace) return 2;
        if (!replacement.install() || readFile(path) != "new") return 3;
        if (row.rollBack && !replacement.rollBack()) return 4;
        if (!row.rollBack) replacement.finish();
        return 0;
      });
      ::chmod(folder.c_str(), 0755);
      EXPECT_EQ(status, 0) << label << ": 1 not prepared, 2 method, 3 not installed, 4 rollBack";
      const std::string expected = row.rollBack ? (row.exists ? "old" : "") : "new";
      // An absent file and an empty one both compare as "" in the next check, so existence is
      // tested separately. After "created, rolled back" the file must be gone and the folder
      // empty.
      EXPECT_EQ(std::filesystem::exists(path), row.exists || !row.rollBack) << label;
      EXPECT_EQ(readFile(path), expected) << label;
      EXPECT_EQ(entries(folder).size(), row.exists || !row.rollBack ? 1u : 0u) << label;
    }
  }
}

TEST(FileReplacement, AnotherUsersWritableFileIsWrittenInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
  TempDir dir;
  const std::string folder = openFolder(dir, "shared", 0777);
  const std::string path = folder + "/theirs.txt";
  // The file belongs to root here, and the folder would accept a temporary from anyone. Renaming
  // one over the target would make the unprivileged user its owner, and that user could not give
  // it back, so writing in place is what keeps the owner.
  writeFile(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  const int status = test::runUnprivileged([&] {
    FileReplacement replacement(path);
    if (!replacement.open() || replacement.method() != FileReplacement::Method::inPlace) return 1;
    return replacement.write("new") && replacement.commit() ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << "1 not in place, 2 not written";
  const struct stat info = statOf(path);
  EXPECT_EQ(info.st_uid, 0u) << "the owner is kept";
  EXPECT_EQ(info.st_mode & 07777, 0666u);
  EXPECT_EQ(readFile(path), "new");
}

TEST(FileReplacement, FailedWriteNeverReplacesTheTarget) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  writeFile(path, "the old output\n");
  for (const TemporaryKind kind : {TemporaryKind::unnamedWhereSupported, TemporaryKind::named}) {
    // The size limit applies to a whole process, so it is set in a child and ends with it.
    const int status = test::runInChild([&] {
      test::limitFileSize(4096);  // writes past 4 KiB fail as on a full disk
      FileReplacement replacement(path, kind);
      if (!replacement.open()) return 1;
      // The first 3000 bytes fit under 4096; the second 3000 would bring the file to 6000, so that
      // write must fail.
      const bool written = replacement.write(std::string(3000, 'a'));
      if (!written || replacement.write(std::string(3000, 'b'))) return 2;
      // commit() has to refuse once a write has failed, and the error of that write, EFBIG for the
      // size limit, must still be readable afterwards.
      if (replacement.commit() || replacement.errorNumber() != EFBIG) return 3;
      return 0;
    });
    const char* name = kind == TemporaryKind::named ? "named" : "unnamed";
    EXPECT_EQ(status, 0) << name << ": 1 not opened, 2 the write did not fail, 3 committed";
    EXPECT_EQ(readFile(path), "the old output\n") << name;
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.txt"}) << name << ": no temporary";
  }
}

TEST(FileReplacement, AbandonedReplacementLeavesNoTemporary) {
  TempDir dir;
  const std::string path = dir.file("out.txt");
  writeFile(path, "old");
  {
    // The inner block ends the object's life without a commit, so its destructor has to remove the
    // temporary before the folder is listed again.
    FileReplacement named(path, TemporaryKind::named);
    ASSERT_TRUE(named.open());
    ASSERT_TRUE(named.write("partial"));
    const std::string temporary = named.temporaryPath();
    EXPECT_EQ(entries(dir.path()).size(), 2u) << "the named temporary is there while writing";
    EXPECT_EQ(readFile(temporary), "partial");
  }
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.txt"});
  {
    FileReplacement unnamed(path);
    ASSERT_TRUE(unnamed.open());
    ASSERT_TRUE(unnamed.write("partial"));
    // An empty path means that the temporary has no name. Where unnamed ones are not supported it
    // has a path and an entry, so the listing is checked only in the first case.
    if (*unnamed.temporaryPath() == '\0')
      EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.txt"})
          << "an unnamed temporary has no entry";
  }
  EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.txt"});
  EXPECT_EQ(readFile(path), "old");
}

TEST(FileReplacement, PublishedTemporariesAreRemovedAndCommittedTargetsAreNot) {
  // What a signal handler does at each stage of a replacement with a named
  // temporary: while writing, the temporary goes; after the commit (or with
  // each old member kept by install()), nothing published names a file that
  // must stay.
  struct Row {
    const char* stage;
    int steps;  // 0 written, 1 committed, 2 installed (old contents kept)
    const char* expected;
  };
  const Row rows[] = {
      {"while writing", 0, "old"}, {"after the commit", 1, "new"}, {"after install", 2, "new"}};
  for (const Row& row : rows) {
    TempDir dir;
    const std::string path = dir.file("out.txt");
    writeFile(path, "old");
    FileReplacement replacement(path, TemporaryKind::named);
    ASSERT_TRUE(replacement.open() && replacement.write("new")) << row.stage;
    if (row.steps == 1) ASSERT_TRUE(replacement.commit()) << row.stage;
    if (row.steps == 2) ASSERT_TRUE(replacement.install()) << row.stage;
    // The call comes while the replacement is still alive, as a signal would, so its destructor
    // cannot have done the cleaning up.
    removePublishedTemporaries();
    EXPECT_EQ(readFile(path), row.expected) << row.stage;
    // While writing, the temporary is removed and the target remains: one entry. After install the
    // old file is still needed for a roll back, so it must survive the call beside the target: two
    // entries, until finish() drops it.
    const std::size_t kept = row.steps == 2 ? 2u : 1u;  // install() keeps the old file
    EXPECT_EQ(entries(dir.path()).size(), kept) << row.stage;
    if (row.steps == 2) replacement.finish();
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"out.txt"}) << row.stage;
  }
}

TEST(FileReplacement, NodesThatAreNotRegularFilesAreWrittenDirectly) {
  TempDir dir;
  // Renaming a temporary over a FIFO would turn it into a regular file and the reader would get
  // nothing, so the bytes must go into the node itself.
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader is there first, so the writer's open does not wait.
  const UniqueFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
  ASSERT_TRUE(reader.valid());
  EXPECT_TRUE(replaceFile(fifo, "through the pipe\n"));
  char received[64] = {};
  // The text has 16 characters and a line end, 17 bytes. Reading one byte less than the buffer
  // holds keeps a terminating zero for the string comparison.
  EXPECT_EQ(::read(reader.get(), received, sizeof received - 1), 17);
  EXPECT_STREQ(received, "through the pipe\n");
  EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode)) << "the FIFO stays";

  const std::string null = dir.file("null");
  const std::string full = dir.file("full");
  // Making device nodes needs privileges, so an ordinary user skips from here on, with the FIFO
  // part already checked.
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0 ||
      ::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
    GTEST_SKIP() << "device nodes cannot be made here";
  EXPECT_TRUE(replaceFile(null, "discarded"));
  EXPECT_TRUE(S_ISCHR(statOf(null).st_mode)) << "like /dev/null, the node stays";
  errno = 0;
  // This device fails each write with ENOSPC. Replacing the node by a regular file would succeed
  // instead, so the failure also shows that the write went to the device.
  EXPECT_FALSE(replaceFile(full, "no room")) << "like /dev/full";
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_TRUE(S_ISCHR(statOf(full).st_mode));
  EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"full", "null", "pipe"}));
}

TEST(FileReplacement, RefusesFoldersAndMissingFolders) {
  TempDir dir;
  errno = 0;
  EXPECT_FALSE(replaceFile(dir.path(), "x"));
  EXPECT_EQ(errno, EISDIR);
  errno = 0;
  // A missing parent folder is an error and is not created.
  EXPECT_FALSE(replaceFile(dir.file("none/x.txt"), "x"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(replaceFile("", "x"));
}

}  // namespace
