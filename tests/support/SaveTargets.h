// The file-system cases every Save2File must get right, checked for one class:
// a read-only target is left unchanged (the save answers 0); a symbolic link stays
// and its target is written; a 250-character name in a 255-character path works;
// the target's mode (and owner, when the tests run as root) are kept; a writable
// file in a folder that takes no new file is written in place.
#pragma once

#include <functional>

namespace qageocvt::test {

// save writes the object under test to the path and answers 1 or 0.
void checkSaveTargets(const std::function<int(const char* path)>& save, const char* what);

}  // namespace qageocvt::test
