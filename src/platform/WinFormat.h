// printf-style formatting that writes exponents with at least three digits, as
// the library's files, information lines and listings show them
// (1.000000000000000e+002). Field widths are kept: the extra digit takes the
// place of one pad character where there is one.
#pragma once

#include <cstdarg>
#include <string>

namespace qageocvt {

std::string formatWin(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformatWin(const char* format, va_list args);

// Widens a two-digit exponent in one formatted number ("1.5e+02" -> "1.5e+002").
std::string widenExponent(std::string number);

}  // namespace qageocvt
