// The record that seven parameters keep of the two systems they were solved
// between (SystemRecord.h), in the section "Param7Systems" beside "Param7Inf":
// Maps=DestinationToSource, since the parameters' formula
// X' = D + (1 + Scale) R X takes the destination's geocentric coordinates to the
// source's. The solve's source plays WC, its destination LC.
#pragma once

#include <string>

#include "datum/Par7Centre.h"
#include "datum/Par7FileLayouts.h"
#include "datum/SystemRecord.h"

namespace qageocvt {

inline constexpr const char* kPar7RecordSection = "Param7Systems";
inline constexpr SystemRecordLayout kPar7RecordLayout = {kPar7RecordSection, "DestinationToSource",
                                                         "seven"};

using Par7Record = SystemRecord;
using Par7RecordReading = SystemRecordReading;

inline Par7RecordReading readPar7Record(const IniDocument& doc, const Par7Values& values) {
  return readSystemRecord(doc, kPar7RecordLayout, values);
}

inline void setPar7Record(IniDocument* doc, const Par7Record& record, const Par7Values& values) {
  setSystemRecord(doc, kPar7RecordLayout, record, values);
}

// Saves the values into the file at path, and the record and the centre
// (Par7Centre.h) when there are, in one replacement of the file (its other
// sections kept). False when the file cannot be read or written.
bool savePar7File(const std::string& path, const Par7Values& values, const Par7Record* record,
                  const Par7Centre* centre = nullptr);

}  // namespace qageocvt
