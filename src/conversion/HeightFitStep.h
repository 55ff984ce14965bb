// The height step by a height-anomaly surface (HeightSurfaceFile.h), either
// way round the chain, decided by the system its file records as the datum
// direction is decided by the seven parameters' record:
//   toLocal: the heights the chain gives at the destination become local
//     heights, H = h - N(x, y), with N at the destination's x and y; taken when
//     the destination is the recorded system (the file's own way, Maps=
//     EllipsoidalToLocal, also when the source is that system too);
//   toEllipsoidal: the input's local heights become ellipsoidal before the
//     chain, h = H + N(x, y), with N at the source's x and y; taken when the
//     source is the recorded system and the destination is not, or when asked
//     for with source and destination both that system.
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
  HeightStep step = HeightStep::toLocal;

  // toLocal after the chain, on the points that status marks converted.
  void applyAfter(std::span<const double> x, std::span<const double> y, std::span<double> z,
                  std::span<const PointStatus> status) const;
  // toEllipsoidal before the chain, on every point.
  void applyBefore(std::span<const double> x, std::span<const double> y, std::span<double> z) const;
};

// The step, or nothing with *error: a file without a record, neither system the
// recorded one, a requested step that the recorded system contradicts.
std::optional<ConversionHeightFit> chooseHeightFit(HeightSurfaceParameters parameters,
                                                   const ConversionSystem& source,
                                                   const ConversionSystem& destination,
                                                   std::optional<HeightStep> requested,
                                                   std::string* error);

}  // namespace qageocvt
