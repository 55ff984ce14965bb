// The two layouts of the seven-parameter file, as values: the INI section
// "Param7Inf" (missing keys and text that is no number read as 0) and the older
// binary layout (seven little-endian IEEE-754 doubles at bytes 136 to 191).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/IniDocument.h"

namespace qageocvt {

inline constexpr const char* kPar7Section = "Param7Inf";
inline constexpr std::array<const char*, 7> kPar7Keys = {"Dx", "Dy", "Dz",   "Rx",
                                                         "Ry", "Rz", "Scale"};
inline constexpr std::size_t kPar7BinaryOffset = 136;
inline constexpr std::size_t kPar7BinaryEnd = kPar7BinaryOffset + 7 * sizeof(double);  // 192

using Par7Values = std::array<double, 7>;

Par7Values par7FromText(const IniDocument& doc);

// Writes the seven keys into the section as the text layout has them ("%.15e",
// three exponent digits), keeping everything else in the document.
void setPar7Values(IniDocument* doc, const Par7Values& values);

// Nothing when the contents are too short to hold all seven doubles.
std::optional<Par7Values> par7FromBinary(const std::string& contents);

}  // namespace qageocvt
