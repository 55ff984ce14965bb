#include "platform/WinFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace qageocvt {
namespace {

bool isFlag(char c) {
  return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}
bool isLengthModifier(char c) {
  return c == 'h' || c == 'l' || c == 'L' || c == 'z' || c == 'j' || c == 't' || c == 'q';
}

// Formats one conversion (directive is "%...X") with the next argument of `args`.
std::string formatOne(const std::string& directive, std::string_view length, va_list& args,
                      bool starWidth, bool starPrecision) {
  int width = 0;
  int precision = 0;
  if (starWidth) width = va_arg(args, int);
  if (starPrecision) precision = va_arg(args, int);
  const char conversion = directive.back();

  char buffer[512];
  int written = 0;
  auto emit = [&](auto value) {
    if (starWidth && starPrecision)
      written = std::snprintf(buffer, sizeof buffer, directive.c_str(), width, precision, value);
    else if (starWidth)
      written = std::snprintf(buffer, sizeof buffer, directive.c_str(), width, value);
    else if (starPrecision)
      written = std::snprintf(buffer, sizeof buffer, directive.c_str(), precision, value);
    else
      written = std::snprintf(buffer, sizeof buffer, directive.c_str(), value);
  };

  switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
      if (length == "l")
        emit(va_arg(args, long));
      else if (length == "ll" || length == "q")
        emit(va_arg(args, long long));
      else if (length == "z")
        emit(va_arg(args, std::size_t));
      else if (length == "j")
        emit(va_arg(args, std::intmax_t));
      else if (length == "t")
        emit(va_arg(args, std::ptrdiff_t));
      else
        emit(va_arg(args, int));
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      if (length == "L")
        emit(va_arg(args, long double));
      else
        emit(va_arg(args, double));
      break;
    case 's': {
      const char* text = va_arg(args, const char*);
      // Long texts do not fit the scratch buffer: format them directly.
      const int needed =
          starWidth || starPrecision ? -1 : std::snprintf(nullptr, 0, directive.c_str(), text);
      if (needed >= static_cast<int>(sizeof buffer)) {
        std::string out(static_cast<size_t>(needed) + 1, '\0');
        std::snprintf(out.data(), out.size(), directive.c_str(), text);
        out.pop_back();
        return out;
      }
      emit(text);
      break;
    }
    case 'p':
      emit(va_arg(args, void*));
      break;
    default:
      return directive;  // unknown conversion: shown as written
  }
  if (written < 0) return {};
  std::string out(buffer, static_cast<size_t>(std::min<int>(written, sizeof buffer - 1)));
  if (conversion == 'e' || conversion == 'E' || conversion == 'g' || conversion == 'G') {
    const size_t before = out.size();
    out = widenExponent(std::move(out));
    if (out.size() > before) {
      // Give the extra digit back out of the padding, if the width made any.
      if (out.front() == ' ')
        out.erase(0, 1);
      else if (out.back() == ' ')
        out.pop_back();
      else if (directive.find('0', 1) != std::string::npos && out.size() > 2) {
        const size_t digits = out.find_first_not_of("+- ");
        if (digits != std::string::npos && out[digits] == '0' && out[digits + 1] != '.' &&
            out[digits + 1] != 'e' && out[digits + 1] != 'E')
          out.erase(digits, 1);
      }
    }
  }
  return out;
}

}  // namespace

std::string widenExponent(std::string number) {
  const size_t e = number.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= number.size()) return number;
  size_t sign = e + 1;
  if (number[sign] != '+' && number[sign] != '-') return number;
  size_t digits = 0;
  while (sign + 1 + digits < number.size() && number[sign + 1 + digits] >= '0' &&
         number[sign + 1 + digits] <= '9')
    ++digits;
  if (digits == 2) number.insert(sign + 1, 1, '0');
  return number;
}

std::string vformatWin(const char* format, va_list args) {
  va_list cursor;
  va_copy(cursor, args);
  std::string out;
  for (const char* p = format; *p;) {
    if (*p != '%') {
      const char* next = std::strchr(p, '%');
      const size_t n = next ? static_cast<size_t>(next - p) : std::strlen(p);
      out.append(p, n);
      p += n;
      continue;
    }
    if (p[1] == '%') {
      out.push_back('%');
      p += 2;
      continue;
    }
    std::string directive = "%";
    const char* q = p + 1;
    while (*q && isFlag(*q)) directive.push_back(*q++);
    bool starWidth = false;
    bool starPrecision = false;
    if (*q == '*') {
      starWidth = true;
      directive.push_back(*q++);
    }
    while (*q >= '0' && *q <= '9') directive.push_back(*q++);
    if (*q == '.') {
      directive.push_back(*q++);
      if (*q == '*') {
        starPrecision = true;
        directive.push_back(*q++);
      }
      while (*q >= '0' && *q <= '9') directive.push_back(*q++);
    }
    const size_t lengthStart = directive.size();
    while (*q && isLengthModifier(*q)) directive.push_back(*q++);
    const std::string length = directive.substr(lengthStart);
    if (!*q) {  // a lone '%' at the end
      out += directive;
      break;
    }
    directive.push_back(*q++);
    out += formatOne(directive, length, cursor, starWidth, starPrecision);
    p = q;
  }
  va_end(cursor);
  return out;
}

std::string formatWin(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = vformatWin(format, args);
  va_end(args);
  return out;
}

}  // namespace qageocvt
