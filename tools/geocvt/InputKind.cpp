/*
 * Classifies an input from its first bytes alone: one function compares them with known file
 * signatures, the other accepts a bracketed name alone on the first non-blank line. Both return an
 * empty string when nothing fits.
 */
#include "InputKind.h"

#include <cctype>

namespace geocvt {

std::string describeNonTable(std::string_view head) {
  struct Signature {
    std::string_view start;
    const char* kind;
  };
  // The explicit lengths keep the NUL bytes, at which a plain literal would end.
  static constexpr Signature kSignatures[] = {
      {std::string_view("SQLite format 3\0", 16), "a GeoPackage or SQLite database"},
      {"PK\x03\x04", "a zip archive (zipped shapefiles, KMZ, XLSX)"},
      {"%PDF", "a PDF document"},
      {"\x89PNG", "a PNG image"},
      {std::string_view("II*\0", 4), "a TIFF image"},
      {std::string_view("MM\0*", 4), "a TIFF image"},
      {"\xef\xbb\xbf{", "GeoJSON or other JSON"},
      {"{", "GeoJSON or other JSON"},
      {"[", "JSON"},
      {"<", "XML (KML, GML, GPX)"},
      {"\xef\xbb\xbf<", "XML (KML, GML, GPX)"},
  };
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  const std::string_view content = first == std::string_view::npos ? head : head.substr(first);
  for (const Signature& signature : kSignatures)
    if (content.substr(0, signature.start.size()) == signature.start) return signature.kind;
  // Comes after the signatures, so that a known format with NUL bytes keeps its name.
  if (head.find('\0') != std::string_view::npos) return "a binary file";
  return {};
}

std::string iniSection(std::string_view head) {
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || head[first] != '[') return {};
  // Without a line end the count is npos - first, which substr cuts to the rest.
  const std::string_view line = head.substr(first, head.find_first_of("\r\n", first) - first);
  const std::size_t close = line.find(']');
  // An empty name, as in "[]", or text behind the bracket, as in "[1], 2", is no section.
  if (close == std::string_view::npos || close == 1 ||
      line.find_first_not_of(" \t", close + 1) != std::string_view::npos)
    return {};
  const std::string_view name = line.substr(1, close - 1);
  for (const char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return {};
  return std::string(name);
}

}  // namespace geocvt
