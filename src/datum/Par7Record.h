// The record that seven parameters keep of the two systems they were solved
// between, in a section of its own ("Param7Systems") beside "Param7Inf", which
// readers of the seven values alone skip:
//
//   [Param7Systems]
//   Maps=DestinationToSource        the parameters' formula X' = D + (1 + Scale) R X
//                                   takes the destination's geocentric coordinates
//                                   to the source's
//   SourceName=beijing54-gk20.gcd   the solve's source (WC) and destination (LC):
//   SourceEllipsoid=1 ...           a name, and the coordinate-system keys of a
//   DestinationName=... ...         [GeoCvtInf] section (angles in degrees)
//   ForParameters=Dx Dy Dz Rx Ry Rz Scale   the values the record was written with
//
// A program that saves new values without the record (the seven-parameter
// dialog, an older geocvt) leaves ForParameters behind them: such a record is
// stale and is not used.
#pragma once

#include <optional>
#include <string>

#include <qageocvt/QaGeoCvt.h>

#include "datum/Par7FileLayouts.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "platform/IniDocument.h"

namespace qageocvt {

inline constexpr const char* kPar7RecordSection = "Param7Systems";

struct Par7Record {
  std::string sourceName;  // the solve's source: the formula's result (WC)
  CoordinateSystemParameters source;
  std::string destinationName;  // the solve's destination: the formula's input (LC)
  CoordinateSystemParameters destination;

  CQaGeoCvt sourceSystem() const;
  CQaGeoCvt destinationSystem() const;
  // "beijing54-gk20.gcd (Beijing54 Gauss-Kruger, central meridian 117°)"
  std::string describeSource() const;
  std::string describeDestination() const;
};

// The record of doc, if it has one: nothing without the section; a problem
// (naming the key) when the section is damaged, or stale for these values.
struct Par7RecordReading {
  std::optional<Par7Record> record;
  std::string problem;  // why a section that is there is not used
};
Par7RecordReading readPar7Record(const IniDocument& doc, const Par7Values& values);

// Writes the record for these values into doc (names are cut to one line).
void setPar7Record(IniDocument* doc, const Par7Record& record, const Par7Values& values);

// Saves the values into the file at path, and the record when there is one, in
// one replacement of the file (its other sections kept). False when the file
// cannot be read or written.
bool savePar7File(const std::string& path, const Par7Values& values, const Par7Record* record);

}  // namespace qageocvt
