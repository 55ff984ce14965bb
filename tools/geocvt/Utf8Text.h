// Text from files (point IDs, file names) made fit for output that must be
// well-formed UTF-8 (JSON, SVG, PDF text): what RFC 3629 does not allow is
// replaced by U+FFFD rather than copied raw or refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace geocvt {

// The length of the well-formed UTF-8 sequence at text[i] (no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0.
std::size_t utf8Length(std::string_view text, std::size_t i);

// True when the text is well-formed UTF-8.
bool isUtf8(std::string_view text);

// True when the text is well-formed UTF-8 without control characters.
bool isShowable(std::string_view text);

// The text with each byte outside well-formed UTF-8, and each control
// character, replaced by U+FFFD.
std::string showable(std::string_view text);

}  // namespace geocvt
