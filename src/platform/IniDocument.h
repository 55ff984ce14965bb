// A private-profile (INI) file held in memory, with the semantics host programs
// expect of such files: section and key names match without regard to case, the
// first section and the first key of a name win, values are trimmed of blanks.
// Editing replaces a key's value in place (the key keeps the file's spelling and
// the blanks around the value stay), appends a new key after the last
// non-blank line of its section, appends a new section at the end of the file, and
// keeps every other byte (line endings included) as it was. New lines take the
// file's own line ending (LF for a new file).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qageocvt {

class IniDocument {
 public:
  // Larger files are refused: no parameter file comes near this size.
  static constexpr std::size_t kMaxFileSize = 16u << 20;

  // The document of an existing file, or an empty one when the file does not
  // exist; nullopt when the file exists but cannot be read or is too large.
  static std::optional<IniDocument> read(const std::string& path);
  static IniDocument parse(std::string_view text);

  // The trimmed value of key in section, if both exist.
  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // Like the platform's profile-string reader: the value, or the default when the
  // key is absent, cut to bufferSize - 1 characters.
  std::string valueOr(std::string_view section, std::string_view key, std::string_view defaultValue,
                      std::size_t bufferSize) const;
  bool hasSection(std::string_view section) const;

  void setValue(std::string_view section, std::string_view key, std::string_view value);

  std::string text() const;
  // Replaces the file at path with this document (temporary file + rename).
  bool writeTo(const std::string& path) const;

 private:
  struct Line {
    std::string body;  // without its line ending
    std::string end;   // "\n", "\r\n" or "" for a last line without one
  };
  struct Range {
    std::size_t header;  // index of the section line
    std::size_t end;     // one past the section's last line
  };

  std::optional<Range> findSection(std::string_view section) const;
  std::optional<std::size_t> findKey(const Range& range, std::string_view key) const;
  std::string newline() const;

  std::vector<Line> m_lines;
};

}  // namespace qageocvt
