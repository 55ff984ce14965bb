// Points through a whole conversion: the Transformer of its chain, or the
// plane step in its place, with a height-anomaly surface before or after it
// (HeightFitStep.h), the steps a Transformer does not take.
#pragma once

#include <optional>
#include <span>

#include <qageocvt/Transformer.h>

#include "conversion/HeightFitStep.h"
#include "conversion/PlaneConversion.h"

namespace qageocvt {

// Converts in place; chain may be null only with a plane step. z may be empty
// (no heights: the surface takes no part).
void convertPoints(const Transformer* chain, const std::optional<ConversionPlaneStep>& plane,
                   const std::optional<ConversionHeightFit>& heightFit, std::span<double> x,
                   std::span<double> y, std::span<double> z, std::span<PointStatus> status);

}  // namespace qageocvt
