/*
 * Reads parameters in two steps: the file is loaded and its section checked, then numbers are
 * taken from the returned document one key at a time.
 */
#include "datum/ParameterSection.h"

#include "datum/SystemRecord.h"
#include "platform/FileIo.h"

namespace qageocvt {

std::optional<IniDocument> readParameterSection(const std::string& path, const char* section,
                                                const std::string& what, std::string* error) {
  // Tested apart from the read so that a missing file gets its own message.
  if (!pathExists(path.c_str())) {
    *error = what + " does not exist";
    return std::nullopt;
  }
  auto doc = IniDocument::read(path);
  if (!doc || !doc->hasSection(section)) {
    *error = what + " has no [" + section + "] section (or cannot be read)";
    return std::nullopt;
  }
  return doc;
}

bool readParameterValue(const IniDocument& doc, const char* section, const char* key,
                        const std::string& what, double* value, std::string* error) {
  const std::optional<std::string> text = doc.value(section, key);
  const std::optional<double> number = text ? wholeNumber(*text) : std::nullopt;
  // number is empty for an absent key and for bad text alike; text tells the two apart in the
  // message. On failure *value is left as it was.
  if (!number) {
    *error = what + ": " + key + (text ? " is not a finite number" : " is missing");
    return false;
  }
  *value = *number;
  return true;
}

}  // namespace qageocvt
