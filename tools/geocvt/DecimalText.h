// Reading and writing the decimal numbers of point files, quickly and with the
// results of the standard conversions: a field reads as std::from_chars reads it
// (after one optional leading '+'), a value is written as std::to_chars writes it
// in fixed notation with a given count of decimals (correctly rounded, as printf's
// "%.Nf"). Common short decimals and ordinary magnitudes take exact shortcuts; all
// other text and values go through the standard conversions themselves.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

namespace geocvt {

// Reads the whole of text as one finite number into *value; false when text is
// not exactly one number or the number is not finite.
bool parseDecimal(std::string_view text, double* value);

// Reads "[+][-]digits[.digits]" from the start of text where a short exact
// calculation gives its correctly rounded value (at most 19 digits, an integer
// within 2^53, at most 22 decimals): returns how many characters it took, 0 when
// there is no such number. Where the count is text's whole size, parseDecimal
// gives the same value; a count that leaves text after the number says nothing
// about it, which parseDecimal on the whole text then decides.
std::size_t readExactDecimal(std::string_view text, double* value);

// The most a fixed-notation value takes with up to kMaxDecimals decimals: sign,
// 309 integer digits of the largest double, the point and the decimals.
inline constexpr int kMaxDecimals = 17;
inline constexpr std::size_t kMaxFixedChars =
    2 + std::numeric_limits<double>::max_exponent10 + 1 + kMaxDecimals;

// Writes value with decimals (0 to kMaxDecimals) digits after the point into
// out, which has room for kMaxFixedChars; returns the end of what was written.
char* writeFixed(char* out, double value, int decimals);

}  // namespace geocvt
