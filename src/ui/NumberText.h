// How the dialogs' number fields and point lists write and read numbers. All of it
// is independent of the process locale (the decimal point is always '.').
//
// Shown doubles: 15 significant digits in the shorter of fixed and exponent form,
// no trailing zeros, three-digit exponents (6356752.314245179 -> "6356752.31424518",
// 1e-20 -> "1e-020"). Integers: plain decimal. Fixed notation with a given number
// of decimals (point lists, profile) is formatFixed of platform/WinFormat.h.
// Read fields: blanks (space, tab) around exactly one number and nothing else; a
// text whose value is zero counts only when its first character after the blanks
// is the digit 0 ("-0" and ".0" are refused). Non-finite values are refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qageocvt::ui {

std::string formatFieldDouble(double value);
std::string formatFieldInt(int value);
std::optional<double> parseFieldDouble(std::string_view text);
std::optional<int> parseFieldInt(std::string_view text);

// The longest leading number after blanks, 0 when there is none (as atof).
double leadingNumber(std::string_view text);

}  // namespace qageocvt::ui
