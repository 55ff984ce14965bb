#include "conversion/HeightFitStep.h"

#include "conversion/Conversion.h"
#include "conversion/DatumDirectionChoice.h"

namespace qageocvt {

void ConversionHeightFit::apply(std::span<const double> x, std::span<const double> y,
                                std::span<double> z, std::span<const PointStatus> status) const {
  for (std::size_t i = 0; i < z.size(); ++i)
    if (status[i] == PointStatus::converted) z[i] -= parameters.surface.anomaly(x[i], y[i]);
}

std::optional<ConversionHeightFit> chooseHeightFit(HeightSurfaceParameters parameters,
                                                   const ConversionSystem& destination,
                                                   std::string* error) {
  const std::string file = "height-surface file " + parameters.name;
  if (!parameters.record) {
    *error = file + " does not record the system of its surface" +
             (parameters.recordProblem.empty() ? "" : " (" + parameters.recordProblem + ")") +
             "; write it with geocvt height-fit solve -o";
    return std::nullopt;
  }
  if (!sameRecordedSystem(destination.cvt, parameters.record->sourceSystem())) {
    *error = file + " holds a surface in " + parameters.record->describeSource() +
             "; the destination " + describeConversionSystem(destination) +
             " is another system: convert --to that system";
    return std::nullopt;
  }
  return ConversionHeightFit{std::move(parameters)};
}

}  // namespace qageocvt
