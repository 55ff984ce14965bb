/*
 * Reads and writes single values of an INI file in the user's configuration folder. Nothing is
 * cached: each call works out the path from the environment and reads the file again. A write
 * changes one value in the document it has read and then writes the whole document back.
 */
#include "ui/PrivateProfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/IniDocument.h"
#include "ui/MessageBoxes.h"

namespace qageocvt::ui {
namespace {

constexpr const char* kProfileExtension = ".INI";
constexpr mode_t kFolderMode = 0700;

// A relative or empty XDG_CONFIG_HOME is passed over in favour of HOME, so /home/u gives
// /home/u/.config.
std::optional<std::string> configFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config";
  return std::nullopt;
}

// mkdir -p for the folder of the profile.
bool makeFolders(const std::string& folder) {
  // Starting at 1 keeps the leading slash from yielding an empty prefix. "/a/b" creates "/a", then
  // "/a/b".
  for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string prefix = folder.substr(0, pos);
    // An existing folder is no failure and keeps its mode.
    if (::mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> PrivateProfile::path() {
  const auto folder = configFolder();
  if (!folder) return std::nullopt;
  return *folder + "/" + kModuleName + kProfileExtension;
}

std::optional<std::string> PrivateProfile::getString(std::string_view section,
                                                     std::string_view key) {
  const auto file = path();
  if (!file) return std::nullopt;
  const auto document = IniDocument::read(*file);
  if (!document) return std::nullopt;
  return document->value(section, key);
}

bool PrivateProfile::writeString(std::string_view section, std::string_view key,
                                 std::string_view value) {
  const auto folder = configFolder();
  if (!folder || !makeFolders(*folder)) return false;
  const std::string file = *path();
  auto document = IniDocument::read(file);
  // Without a document nothing is written, so a file that could not be read is not replaced.
  if (!document) return false;
  document->setValue(section, key, value);
  return document->writeTo(file);
}

bool PrivateProfile::writeInt(std::string_view section, std::string_view key, int value) {
  return writeString(section, key, std::to_string(value));
}

}  // namespace qageocvt::ui
