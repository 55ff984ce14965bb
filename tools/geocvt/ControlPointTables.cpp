/*
 * Turns a control-point table into the points that the par7 and height-grid solves work on. Each
 * public reader builds a schema whose column order fixes the meaning of the value indexes, and
 * passes a callback that appends one point per row. The shared loop in readTable drives the
 * PointTableReader, collects unusable lines without stopping, and reports them once reading has
 * succeeded. A file that cannot be opened or read, is refused, or yields no row gives nullopt, and
 * the points gathered so far are dropped.
 */
#include "ControlPointTables.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "InputKind.h"
#include "OutputFile.h"
#include "geocvt/CoordinateSystemParameters.h"

namespace geocvt {
namespace {

constexpr std::size_t kMaxControlLine = 64 * 1024;

// The two plane columns of a system, as angles where it is geodetic.
void addPlaneColumns(TableSchema* schema, const CQaGeoCvt& system, const char* x, const char* y) {
  // Projection 0 marks a geodetic system: its x column is then read as a longitude and y as a
  // latitude, while other systems get plain numbers.
  const bool geodetic = qageocvt::parametersOf(system).projection == 0;
  schema->columns.push_back({x, geodetic ? std::optional(AngleAxis::longitude) : std::nullopt});
  schema->columns.push_back({y, geodetic ? std::optional(AngleAxis::latitude) : std::nullopt});
}

// Reads every row of the table at path into rows (by onRow), the skipped ones
// into *skipped; false with the reason in *error.
bool readTable(const std::string& path, const TableSettings& settings, TableSchema schema,
               const std::function<void(PointTableReader&, std::string id)>& onRow,
               SkippedRows* skipped, std::string* error) {
  const bool standardInput = isStandardStream(path);
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string name = standardInput ? std::string("standard input") : path;
  // Set here for both kinds of table, so neither caller has to ask for the counted form.
  schema.countLine = true;
  PointTableReader reader(fd, settings, std::move(schema), kMaxControlLine);
  bool ok = true;
  std::size_t rows = 0;
  // A break inside the switch leaves only the switch, so the loop ends through more.
  for (bool more = true; more;) {
    switch (reader.next()) {
      case PointTableReader::Result::end:
        more = false;
        break;
      case PointTableReader::Result::refused:
        *error = name + ": " + reader.message();
        // The hint depends on how the reader's message begins; rewording that message there would
        // silently drop it.
        if (reader.message().starts_with("not a point table"))
          *error += ": " + std::string(kGdalRoute);
        ok = more = false;
        break;
      case PointTableReader::Result::readError:
        *error = "reading " + name + " failed: " + std::strerror(reader.readErrno());
        ok = more = false;
        break;
      case PointTableReader::Result::tooLong:
        // An overlong or malformed line costs only itself; reading goes on with the next one.
        skipped->overlong.push_back(static_cast<long>(reader.lineNumber()));
        break;
      case PointTableReader::Result::error:
        skipped->malformed.push_back({static_cast<long>(reader.lineNumber()), reader.message()});
        break;
      case PointTableReader::Result::header:
        break;
      case PointTableReader::Result::row: {
        const std::string_view id = reader.id();
        // An empty ID also gets the line number, so a point can be traced back to its line.
        onRow(reader, id.empty() ? std::to_string(reader.lineNumber()) : std::string(id));
        ++rows;
        break;
      }
    }
  }
  // Standard input was not opened here, so it stays open.
  if (!standardInput) ::close(fd);
  if (ok && reader.linesAfterCount() > 0)
    std::fprintf(stderr,
                 "geocvt: %s: its first line counts the point lines; the %lld lines after them "
                 "are not read\n",
                 name.c_str(), static_cast<long long>(reader.linesAfterCount()));
  // Skipped lines are reported before the check for an empty table, so a file whose rows were all
  // skipped still shows why. After a refusal or read error only that reason is given.
  if (ok) {
    for (const long line : skipped->overlong)
      std::fprintf(stderr, "geocvt: %s line %ld: longer than %zu bytes; skipped\n", name.c_str(),
                   line, kMaxControlLine);
    for (const qageocvt::MalformedLine& line : skipped->malformed)
      std::fprintf(stderr, "geocvt: %s line %ld: %s; skipped\n", name.c_str(), line.number,
                   line.reason.c_str());
  }
  if (ok && rows == 0) {
    *error = name + " holds no control point";
    ok = false;
  }
  return ok;
}

}  // namespace

std::optional<Par7Table> readPar7Table(const std::string& path, const TableSettings& settings,
                                       const CQaGeoCvt& source, const CQaGeoCvt& destination,
                                       std::string* error) {
  TableSchema schema;
  addPlaneColumns(&schema, source, "srcX", "srcY");
  schema.columns.push_back({"srcZ", std::nullopt});
  addPlaneColumns(&schema, destination, "desX", "desY");
  schema.columns.push_back({"desZ", std::nullopt});
  Par7Table table;
  // The indexes follow the order in which the columns were added above: 0 to 2 are the source, 3
  // to 5 the destination. Changing one order requires changing the other.
  const auto onRow = [&table](PointTableReader& reader, std::string id) {
    const std::span<const double> v = reader.values();
    qageocvt::Par7ControlPoint point;
    point.id = std::move(id);
    point.source = {v[0], v[1], v[2]};
    point.destination = {v[3], v[4], v[5]};
    table.points.push_back(std::move(point));
  };
  if (!readTable(path, settings, std::move(schema), onRow, &table.skipped, error))
    return std::nullopt;
  return table;
}

std::optional<HeightTable> readHeightTable(const std::string& path, const TableSettings& settings,
                                           const CQaGeoCvt& system, std::string* error) {
  TableSchema schema;
  addPlaneColumns(&schema, system, "GrdX", "GrdY");
  schema.columns.push_back({"GrdZ", std::nullopt});
  schema.columns.push_back({"AltZ", std::nullopt});
  HeightTable table;
  // Same rule as in readPar7Table: v[0] to v[3] are GrdX, GrdY, GrdZ and AltZ, in schema order.
  const auto onRow = [&table](PointTableReader& reader, std::string id) {
    const std::span<const double> v = reader.values();
    table.points.push_back({std::move(id), v[0], v[1], v[2], v[3], true});
  };
  if (!readTable(path, settings, std::move(schema), onRow, &table.skipped, error))
    return std::nullopt;
  return table;
}

}  // namespace geocvt
