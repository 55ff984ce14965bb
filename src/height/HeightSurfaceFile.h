// The height-anomaly surface's file, in the INI layout of the parameter files:
// section "HeightFitInf" with Surface (plane or quadratic), CentreX, CentreY,
// MetresPerX, MetresPerY and the kind's coefficients N0, Ne, Nn (and Nee, Nen,
// Nnn), written "%.15e"; and the record of the system of x and y in
// "HeightFitSystems" (SystemRecord.h) with that system as source and
// destination and Maps=EllipsoidalToLocal: H = h - N. Other sections of the file
// are kept.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "datum/SystemRecord.h"
#include "height/HeightSurface.h"

namespace qageocvt {

inline constexpr const char* kHeightFitSection = "HeightFitInf";
inline constexpr SystemRecordLayout kHeightFitRecordLayout = {
    "HeightFitSystems", "EllipsoidalToLocal", "the surface's"};

struct HeightSurfaceParameters {
  HeightSurface surface;
  std::optional<SystemRecord> record;
  std::string recordProblem;  // why a record in the file is not used (damaged, stale)
  std::string name;           // the file it came from, for messages
};

bool saveHeightSurfaceFile(const std::string& path, const HeightSurface& surface,
                           const SystemRecord* record);

// Refuses a file without the section, and a key that is missing or not valid.
bool loadHeightSurfaceFile(const std::string& path, HeightSurfaceParameters* parameters,
                           std::string* error);

}  // namespace qageocvt
