// The library's number texts, as its files, information lines, dialog fields and
// listings show them: exponents with at least three digits (1.000000000000000e+002),
// '.' as the decimal point whatever the process locale, values rounded from their
// exact binary value half to even (as printf does). Non-finite values read "nan",
// "-nan", "inf" and "-inf".
#pragma once

#include <string>

namespace qageocvt {

// Fixed notation with `decimals` (0 or more) digits after the point: printf "%.6f"
// for decimals = 6.
std::string formatFixed(double value, int decimals);

// One digit, the point, `decimals` (0 or more) digits and the exponent: printf
// "%.15e" for decimals = 15, with a three-digit exponent.
std::string formatExponent(double value, int decimals);

// `significant` (1 or more) significant digits in the shorter of fixed and
// exponent notation, without trailing zeros: printf "%.15g" for significant = 15,
// with a three-digit exponent.
std::string formatGeneral(double value, int significant);

}  // namespace qageocvt
