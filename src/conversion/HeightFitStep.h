// The height step by a height-anomaly surface (HeightSurfaceFile.h): the
// heights that the chain gives at the destination become local heights,
// H = h - N(x, y), with N evaluated at the destination's x and y. The surface is
// taken only when the destination is the system its file records.
#pragma once

#include <optional>
#include <span>
#include <string>

#include <qageocvt/Transformer.h>

#include "height/HeightSurfaceFile.h"

namespace qageocvt {

struct ConversionSystem;

struct ConversionHeightFit {
  HeightSurfaceParameters parameters;

  // Applies the step to the points that status marks converted.
  void apply(std::span<const double> x, std::span<const double> y, std::span<double> z,
             std::span<const PointStatus> status) const;
};

// The step, or nothing with *error: a file without a record, a destination that
// is not the recorded system.
std::optional<ConversionHeightFit> chooseHeightFit(HeightSurfaceParameters parameters,
                                                   const ConversionSystem& destination,
                                                   std::string* error);

}  // namespace qageocvt
