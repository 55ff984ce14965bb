// The seven-parameter file: INI section "Param7Inf", or, read only, the older
// binary layout (seven little-endian IEEE-754 doubles at bytes 136 to 191).
#include <qageocvt/QaPar7Cvt.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/FileIo.h"
#include "platform/IniDocument.h"
#include "platform/WinFormat.h"

using namespace qageocvt;

namespace {

constexpr const char* kSection = "Param7Inf";
constexpr std::array<const char*, 7> kKeys = {"Dx", "Dy", "Dz", "Rx", "Ry", "Rz", "Scale"};
constexpr const char* kValueDefault = "0";
constexpr std::size_t kValueBuffer = 64;  // at most 63 characters of a value are used
constexpr int kValueDecimals = 15;
constexpr std::size_t kBinaryOffset = 136;
constexpr std::size_t kBinaryEnd = kBinaryOffset + 7 * sizeof(double);  // 192

using Values = std::array<double, 7>;

Values fromText(const IniDocument& doc) {
  Values values{};
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    values[i] =
        std::strtod(doc.valueOr(kSection, kKeys[i], kValueDefault, kValueBuffer).c_str(), nullptr);
  return values;
}

// The doubles of the binary layout, or nullopt when the file is too short to hold
// all seven.
std::optional<Values> fromBinary(const std::string& contents) {
  if (contents.size() < kBinaryEnd) return std::nullopt;
  Values values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint64_t bits = 0;
    for (std::size_t b = 0; b < sizeof bits; ++b) {
      const auto byte = static_cast<unsigned char>(contents[kBinaryOffset + i * 8 + b]);
      bits |= static_cast<std::uint64_t>(byte) << (8 * b);
    }
    values[i] = std::bit_cast<double>(bits);
  }
  return values;
}

}  // namespace

int CQaPar7Cvt::Load4File(const char* path) {
  if (!pathExists(path)) return 0;
  const FileReadResult file = readWholeFile(path, IniDocument::kMaxFileSize);
  if (file.status != FileReadStatus::ok) return 0;
  const std::optional<Values> values = firstNonBlankIs(path, '[')
                                           ? fromText(IniDocument::parse(file.contents))
                                           : fromBinary(file.contents);
  if (!values) return 0;
  const Values& v = *values;
  Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  return 1;
}

int CQaPar7Cvt::Save2File(const char* path) const {
  if (path == nullptr || *path == '\0') return 0;
  auto doc = IniDocument::read(path);
  if (!doc) return 0;
  Values v{};
  Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  for (std::size_t i = 0; i < kKeys.size(); ++i)
    doc->setValue(kSection, kKeys[i], formatExponent(v[i], kValueDecimals));
  return doc->writeTo(path) ? 1 : 0;
}
