// The control points of par7 solve and grid build, read as point tables (see
// PointTable.h) with the options convert takes, and the counted form of the
// library's control-point files besides. A row without an ID column is named
// by its line number.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <qageocvt/QaGeoCvt.h>

#include "PointTable.h"
#include "datum/Par7ControlPoint.h"
#include "height/HeightControlPoint.h"
#include "platform/MalformedLine.h"

namespace geocvt {

// The rows a control-point table could not use.
struct SkippedRows {
  std::vector<long> overlong;  // line numbers of lines over the bound
  std::vector<qageocvt::MalformedLine> malformed;
};

struct Par7Table {
  std::vector<qageocvt::Par7ControlPoint> points;
  SkippedRows skipped;
};

struct HeightTable {
  std::vector<qageocvt::HeightControlPoint> points;
  SkippedRows skipped;
};

// --columns of the solves that read a source and a destination position.
inline constexpr const char* kPar7ColumnsHelp =
    "The columns of srcX,srcY,srcZ,desX,desY,desZ, with an ID column first or without, by "
    "header name or number from 1";

// "ID srcX srcY srcZ desX desY desZ" rows (or the columns chosen), angles of a
// geodetic system in the table's angle format; nullopt with the reason in
// *error when the file does not open or is no table. Skipped rows and lines
// after a count are reported on standard error.
std::optional<Par7Table> readPar7Table(const std::string& path, const TableSettings& settings,
                                       const CQaGeoCvt& source, const CQaGeoCvt& destination,
                                       std::string* error);

// "ID GrdX GrdY GrdZ AltZ" rows (or the columns chosen), as readPar7Table.
std::optional<HeightTable> readHeightTable(const std::string& path, const TableSettings& settings,
                                           const CQaGeoCvt& system, std::string* error);

}  // namespace geocvt
