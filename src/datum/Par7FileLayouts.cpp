/*
 * Translates between the seven parameter values and their two stored forms. Text is read and
 * written by the key table, whose order is the order of the values; binary contents are only read.
 * Nothing here judges whether the values are finite or plausible.
 */
#include "datum/Par7FileLayouts.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr const char* kValueDefault = "0";
constexpr std::size_t kValueBuffer = 64;  // at most 63 characters of a value are used
constexpr int kValueDecimals = 15;

}  // namespace

Par7Values par7FromText(const IniDocument& doc) {
  Par7Values values{};
  // strtod stops at the first character that does not fit, so "12abc" reads as 12.
  for (std::size_t i = 0; i < kPar7Keys.size(); ++i)
    values[i] = std::strtod(
        doc.valueOr(kPar7Section, kPar7Keys[i], kValueDefault, kValueBuffer).c_str(), nullptr);
  return values;
}

void setPar7Values(IniDocument* doc, const Par7Values& values) {
  for (std::size_t i = 0; i < kPar7Keys.size(); ++i)
    doc->setValue(kPar7Section, kPar7Keys[i], formatExponent(values[i], kValueDecimals));
}

std::optional<Par7Values> par7FromBinary(const std::string& contents) {
  if (contents.size() < kPar7BinaryEnd) return std::nullopt;
  Par7Values values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint64_t bits = 0;
    // Shifting the bytes in, lowest first, gives the same value on a host of either byte order.
    for (std::size_t b = 0; b < sizeof bits; ++b) {
      // Without the unsigned cast, a byte from 0x80 up could be sign-extended and set all the
      // higher bits.
      const auto byte = static_cast<unsigned char>(contents[kPar7BinaryOffset + i * 8 + b]);
      bits |= static_cast<std::uint64_t>(byte) << (8 * b);
    }
    values[i] = std::bit_cast<double>(bits);
  }
  return values;
}

}  // namespace qageocvt
