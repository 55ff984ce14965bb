/*
 * Takes points in place through the height surface's first half, the plane step or the chain, and
 * the surface's second half.
 */
#include "conversion/ConvertPoints.h"

namespace qageocvt {

void convertPoints(const Transformer* chain, const std::optional<ConversionPlaneStep>& plane,
                   const std::optional<ConversionHeightFit>& heightFit, std::span<double> x,
                   std::span<double> y, std::span<double> z, std::span<PointStatus> status) {
  // Must come first: afterwards x and y no longer hold source coordinates.
  if (heightFit && !z.empty()) heightFit->applyBefore(x, y, z);
  if (plane)
    plane->apply(x, y, status);
  else
    chain->transform(x, y, z, status);
  if (heightFit && !z.empty()) heightFit->applyAfter(x, y, z, status);
}

}  // namespace qageocvt
