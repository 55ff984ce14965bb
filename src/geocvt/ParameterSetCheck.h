// Whether CQaGeoCvt::Set_Cvt_Par takes a parameter set as given. Set_Cvt_Par
// reports nothing: an engine that rejects its parameters stays at its defaults
// (transverse Mercator on 0 degrees, Lambert 40/50 degrees), and values that no
// engine tests (non-finite numbers, absurd axes) give non-finite or wrong points.
// Callers that must not convert with a set it did not take ask here first.
#pragma once

#include <optional>
#include <string>

namespace qageocvt {

struct ParameterProblem {
  std::string key;     // the parameter's name (for the Lambert kind its file key)
  std::string reason;  // why it is not taken
};

// The axes no body that is mapped exceeds (the Sun's radius is 7e8 m).
inline constexpr double kMaxSemiMajorAxis = 1e9;

// The same eleven values as Set_Cvt_Par (the text is not looked at); the first
// value that would not be taken as given, or nothing.
std::optional<ParameterProblem> parameterSetProblem(int Ellipsoid, int Projectid, double EllipsoA,
                                                    double EllipsoB, double ProjectOriLat,
                                                    double ProjectCenMeri, double ProjectFalseEas,
                                                    double ProjectFalseNor, double ProjectScale);

// The same for a coordinate-system file as Load4File reads it, with the Lambert
// parallels taken from their own keys before they are packed (parallels that
// the packing cannot carry are named). Nothing when the file cannot be read as
// such a file at all: Load4File's own answer covers that.
std::optional<ParameterProblem> coordinateSystemFileProblem(const char* path);

}  // namespace qageocvt
