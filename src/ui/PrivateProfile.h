// The library's private profile: QaGeoCvt64.INI in $XDG_CONFIG_HOME (when it is an
// absolute path), else in ~/.config. Written through the INI layer, so other
// sections, keys and bytes of the file stay as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qageocvt::ui {

class PrivateProfile {
 public:
  // The file's path; nullopt when neither $XDG_CONFIG_HOME nor $HOME gives a folder.
  static std::optional<std::string> path();

  static std::optional<std::string> getString(std::string_view section, std::string_view key);
  // Creates the folder and the file when needed; false when the file cannot be
  // written.
  static bool writeString(std::string_view section, std::string_view key, std::string_view value);
  static bool writeInt(std::string_view section, std::string_view key, int value);
};

}  // namespace qageocvt::ui
