// Copies a NUL-terminated text into a fixed character member, cut to fit.
#pragma once

#include <cstddef>
#include <cstring>

namespace qageocvt {

template <std::size_t N>
void copyText(char (&target)[N], const char* source) {
  const std::size_t length = strnlen(source, N - 1);
  std::memmove(target, source, length);
  std::memset(target + length, 0, N - length);
}

}  // namespace qageocvt
