/*
 * Reads a seven-parameter file and either accepts its values or returns the reason for refusing
 * them. The first character after any byte-order mark and white space selects the layout: '['
 * leads to the INI checks, anything else to the binary ones. Binary contents carry no signature,
 * so they must pass both a text test and a range test before they count as parameters.
 */
#include "datum/Par7FileCheck.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/FileIo.h"

namespace qageocvt {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The negated < also refuses NaN, which a plain >= test would let through. The limits are
// exclusive: a shift of exactly 10,000 fails.
bool plausibleBinary(const Par7Values& v) {
  const double limits[7] = {kPlausibleShift,    kPlausibleShift,    kPlausibleShift,
                            kPlausibleRotation, kPlausibleRotation, kPlausibleRotation,
                            kPlausibleScale};
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!(std::fabs(v[i]) < limits[i])) return false;
  return true;
}

// True when the binary layout's bytes hold no control character other than
// white space (bytes from 0x80 up count as text, UTF-8's): a text file (a point
// file given by mistake), whose characters read as tiny doubles that would pass
// for plausible parameters.
bool looksLikeText(const std::string& contents) {
  // One control byte is enough to rule text out: the double 1.0, for instance, is stored with six
  // zero bytes.
  for (std::size_t i = 0; i < kPar7BinaryEnd && i < contents.size(); ++i) {
    // The character functions are undefined for negative values, which a plain char may hold.
    const auto byte = static_cast<unsigned char>(contents[i]);
    if (byte < 0x80 && !std::isprint(byte) && !std::isspace(byte)) return false;
  }
  return true;
}

Par7FileReading refused(std::string problem) {
  return {std::nullopt, std::move(problem)};
}

}  // namespace

Par7FileReading readPar7FileStrictly(const char* path) {
  if (path == nullptr || !pathExists(path)) return refused("it does not exist");
  const FileReadResult file = readWholeFile(path, IniDocument::kMaxFileSize);
  if (file.status != FileReadStatus::ok) return refused("it cannot be read, or exceeds 16 MiB");
  std::string_view text = file.contents;
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
  const std::size_t first = text.find_first_not_of(" \t\r\n\v\f");
  if (first != std::string_view::npos && text[first] == '[') {
    const IniDocument doc = IniDocument::parse(text);
    if (!doc.hasSection(kPar7Section)) return refused("it has no [Param7Inf] section");
    const Par7Values values = par7FromText(doc);
    // strtod accepts "nan" and "inf" and returns infinity for an overflow such as 1e999, so text
    // can yield non-finite values.
    for (std::size_t i = 0; i < values.size(); ++i)
      if (!std::isfinite(values[i]))
        return refused(std::string(kPar7Keys[i]) + " is not a finite number");
    // A stale or damaged centre does not refuse the file: the values stand, and the problem
    // travels in the centre's own reading.
    return {values, {}, readPar7Record(doc, values), readPar7Centre(doc, values)};
  }
  // Takes file.contents rather than the shortened view, because the binary offsets count from the
  // file's first byte.
  const std::optional<Par7Values> values = par7FromBinary(file.contents);
  if (!values || looksLikeText(file.contents) || !plausibleBinary(*values))
    return refused(
        "it is neither a text file with a [Param7Inf] section nor the binary layout (192 bytes "
        "or more, not text, with plausible values: shifts within 10 km, rotations within "
        "0.01 rad, scale within 0.01)");
  return {values, {}};
}

}  // namespace qageocvt
