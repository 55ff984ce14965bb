// Reading the section of a parameter file strictly, as the files of the fits
// from control points (plane parameters, height surfaces) are read: a missing
// file or section, and a key that is missing or not a finite number, are
// refused with *error naming the file ("what", e.g. "plane-parameter file
// site.gcd") and the key.
#pragma once

#include <optional>
#include <string>

#include "platform/IniDocument.h"

namespace qageocvt {

std::optional<IniDocument> readParameterSection(const std::string& path, const char* section,
                                                const std::string& what, std::string* error);

bool readParameterValue(const IniDocument& doc, const char* section, const char* key,
                        const std::string& what, double* value, std::string* error);

}  // namespace qageocvt
