// Runs part of a test in a forked child: for what must not happen to the test
// process itself (a lowered file-size limit, a fatal signal) or needs another user.
#pragma once

#include <sys/types.h>

#include <functional>

namespace qageocvt::test {

// The unprivileged user the tests switch to when they run as root.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// body's result as the child's exit status, or 128 + the signal that ended it.
int runInChild(const std::function<int()>& body);

// The same as user kNobody (group kNogroup, no supplementary groups) when the
// test runs as root; as the current user otherwise.
int runUnprivileged(const std::function<int()>& body);

// Makes writes beyond limit bytes fail with EFBIG (SIGXFSZ ignored), as a full
// disk makes them fail: for use inside a child.
void limitFileSize(long long limit);

}  // namespace qageocvt::test
