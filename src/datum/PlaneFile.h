// The four plane parameters' file, in the INI layout of the seven-parameter
// file: section "Plane4Inf" with the keys Dx, Dy (metres), Rotation (radians)
// and Scale (difference from unity), written "%.15e"; and the record of the two
// systems they were solved between in "Plane4Systems" (SystemRecord.h), with
// Maps=SourceToDestination: the formula (PlaneSimilarity.h) takes the solve's
// source easting and northing to its destination's. Other sections of the file
// are kept, so one .gcd file may hold them beside a [GeoCvtInf] section.
#pragma once

#include <optional>
#include <string>

#include "datum/PlaneSimilarity.h"
#include "datum/SystemRecord.h"

namespace qageocvt {

inline constexpr const char* kPlaneSection = "Plane4Inf";
inline constexpr SystemRecordLayout kPlaneRecordLayout = {"Plane4Systems", "SourceToDestination",
                                                          "four"};

struct PlaneParameters {
  PlaneSimilarity similarity;
  std::optional<SystemRecord> record;
  std::string recordProblem;  // why a record in the file is not used (damaged, stale)
  std::string name;           // the file it came from, for messages
};

// Writes the section and, when record is not null, the record, in one
// replacement of the file. False when the file cannot be read or written.
bool savePlaneFile(const std::string& path, const PlaneSimilarity& parameters,
                   const SystemRecord* record);

// Reads the section, refusing a file without it and a key that is missing or
// not a finite number (*error names the file and the key).
bool loadPlaneFile(const std::string& path, PlaneParameters* parameters, std::string* error);

}  // namespace qageocvt
