// Fuzzes geocvt's point-table reader. The first byte picks the table options
// (delimiter, header, angle form); the rest is the table. Every row it gives
// holds finite values and the text around them; a row written back with its
// values and read again gives the same values (to the digits written).
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AngleText.h"
#include "DecimalText.h"
#include "PointTable.h"

namespace {

geocvt::TableSchema geodeticSchema() {
  geocvt::TableSchema schema;
  schema.columns = {
      {"x", geocvt::AngleAxis::longitude}, {"y", geocvt::AngleAxis::latitude}, {"z", std::nullopt}};
  schema.optionalTrailing = 1;
  return schema;
}

geocvt::TableSettings settingsFrom(std::uint8_t choice) {
  geocvt::TableOptions options;
  const char* delimiters[] = {"", "comma", "semicolon", "tab"};
  const char* angles[] = {"", "packed", "dms", "decimal"};
  options.delimiter = delimiters[choice & 3];
  options.header = (choice & 4) != 0;
  options.noHeader = !options.header && (choice & 8) != 0;
  options.angleFormat = angles[(choice >> 4) & 3];
  if (choice & 0x40) options.columns = (choice & 0x80) ? "2,3,4" : "1,2";
  geocvt::TableSettings settings;
  std::string error;
  if (!geocvt::resolveTableOptions(options, &settings, &error)) std::abort();
  return settings;
}

// One written value read back: within half the last decimal written.
bool readsBack(std::string_view text, double value, std::optional<geocvt::AngleAxis> axis,
               geocvt::AngleFormat format) {
  double again = 0;
  if (axis) {
    if (!geocvt::readAngle(text, format, *axis, &again)) return false;
    return std::fabs(again - value) <= 1e-9 + 4e-16 * std::fabs(value);
  }
  return geocvt::parseDecimal(text, &again) &&
         std::fabs(again - value) <= 5.0001e-5 + 4e-16 * std::fabs(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const int fd = ::memfd_create("table", 0);
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, data + 1, size - 1, 0) != static_cast<ssize_t>(size - 1) ||
      ::lseek(fd, 0, SEEK_SET) != 0)
    std::abort();
  const geocvt::TableSettings settings = settingsFrom(data[0]);
  const geocvt::TableSchema schema = geodeticSchema();
  geocvt::PointTableReader reader(fd, settings, schema, 4096);
  for (int records = 0; records < 100000; ++records) {
    const auto result = reader.next();
    if (result == geocvt::PointTableReader::Result::end ||
        result == geocvt::PointTableReader::Result::refused ||
        result == geocvt::PointTableReader::Result::readError)
      return 0;
    if (result == geocvt::PointTableReader::Result::error && reader.message().empty()) std::abort();
    if (result != geocvt::PointTableReader::Result::row) continue;
    const auto values = reader.values();
    if (values.size() < 2 || values.size() > 3) std::abort();
    for (const double v : values)
      if (!std::isfinite(v)) std::abort();
    geocvt::TextBuffer pieces;
    std::vector<std::size_t> ends;
    reader.appendLiterals(&pieces, &ends);
    if (ends.size() != values.size() + 1 || ends.back() != pieces.size()) std::abort();
    // Every value, written as convert writes it, reads back.
    for (std::size_t c = 0; c < values.size(); ++c) {
      char text[geocvt::kMaxFixedChars + geocvt::kMaxAngleChars];
      const auto axis = schema.columns[c].angle;
      const char* end = axis ? geocvt::writeAngle(text, values[c], settings.angleFormat, *axis)
                             : geocvt::writeFixed(text, values[c], 4);
      if (std::fabs(values[c]) < 1e9 &&
          !readsBack(std::string_view(text, static_cast<std::size_t>(end - text)), values[c], axis,
                     settings.angleFormat))
        std::abort();
    }
  }
  return 0;
}
