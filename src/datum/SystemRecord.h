// The record that parameters solved between two coordinate systems keep of
// them, in a section of their own beside the parameters' section, which
// readers of the parameters alone skip:
//
//   [<section>]
//   Maps=<how the formula maps>     e.g. DestinationToSource
//   SourceName=beijing54-gk20.gcd   the solve's source and destination: a name,
//   SourceEllipsoid=1 ...           and the coordinate-system keys of a
//   DestinationName=... ...         [GeoCvtInf] section (angles in degrees)
//   ForParameters=v1 v2 ...         the values the record was written with
//
// A program that saves new values without the record leaves ForParameters
// behind them: such a record is stale and is not used.
#pragma once

#include <optional>
#include <span>
#include <string>

#include <qageocvt/QaGeoCvt.h>

#include "geocvt/CoordinateSystemParameters.h"
#include "platform/IniDocument.h"

namespace qageocvt {

struct SystemRecord {
  std::string sourceName;
  CoordinateSystemParameters source;
  std::string destinationName;
  CoordinateSystemParameters destination;

  CQaGeoCvt sourceSystem() const;
  CQaGeoCvt destinationSystem() const;
  // "beijing54-gk20.gcd (Beijing54 Gauss-Kruger, central meridian 117°)"
  std::string describeSource() const;
  std::string describeDestination() const;
};

// Where a kind of parameters keeps its record: the section, the Maps value,
// and the number word for messages ("seven").
struct SystemRecordLayout {
  const char* section;
  const char* maps;
  const char* count;
};

// The record of doc, if it has one: nothing without the section; a problem
// (naming the key) when the section is damaged, or stale for these values.
struct SystemRecordReading {
  std::optional<SystemRecord> record;
  std::string problem;  // why a section that is there is not used
};
SystemRecordReading readSystemRecord(const IniDocument& doc, const SystemRecordLayout& layout,
                                     std::span<const double> values);

// The whole text as one finite number, or nothing.
std::optional<double> wholeNumber(const std::string& text);

// Writes the record for these values into doc (names are cut to one line).
void setSystemRecord(IniDocument* doc, const SystemRecordLayout& layout, const SystemRecord& record,
                     std::span<const double> values);

}  // namespace qageocvt
