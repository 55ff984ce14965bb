#include "conversion/Conversion.h"

#include "conversion/DatumDirectionChoice.h"
#include "geocvt/GeoConstants.h"
#include "geocvt/SystemGeocentric.h"

namespace qageocvt {

Transformer Conversion::transformer() const {
  return Transformer(source.cvt, destination.cvt, datum ? &datum->parameters.par7 : nullptr,
                     datum ? datum->direction : DatumDirection::sourceToDestination,
                     height ? &height->grid : nullptr, height ? height->step : HeightStep::toLocal);
}

std::optional<Conversion> makeConversion(ConversionSystem source, ConversionSystem destination,
                                         std::optional<DatumParameters> datum,
                                         std::optional<DatumDirection> requested,
                                         std::optional<ConversionHeightStep> height,
                                         std::string* error) {
  if (requested && !datum) {
    *error = "a direction for the seven parameters needs seven parameters";
    return std::nullopt;
  }
  if (height && isGeocentricSystem(destination.cvt)) {
    *error = "a height grid needs a destination with heights (not geocentric)";
    return std::nullopt;
  }
  Conversion conversion{std::move(source), std::move(destination), std::nullopt, std::move(height)};
  if (datum) {
    const std::optional<DatumDirection> direction =
        chooseDatumDirection(*datum, conversion.source, conversion.destination, requested, error);
    if (!direction) return std::nullopt;
    conversion.datum = ConversionDatumStep{std::move(*datum), *direction};
  }
  return conversion;
}

bool loadSystemFile(const std::string& path, ConversionSystem* system, std::string* error) {
  system->name = path;
  return loadCoordinateSystem(path, &system->cvt, error, &system->lambertParallels);
}

std::optional<Conversion> loadConversion(const ConversionFiles& files, std::string* error) {
  ConversionSystem source, destination;
  if (!files.loadSystem(files.from, &source, error) ||
      !files.loadSystem(files.to, &destination, error))
    return std::nullopt;
  std::optional<DatumParameters> datum;
  if (!files.par7.empty() && !files.loadDatum(files.par7, &datum.emplace(), error))
    return std::nullopt;
  std::optional<ConversionHeightStep> height;
  if (!files.geoid.empty()) {
    height.emplace();
    height->step = files.heightStep;
    height->name = files.geoid;
    if (!loadHeightGrid(files.geoid, &height->grid, error)) return std::nullopt;
  }
  return makeConversion(std::move(source), std::move(destination), std::move(datum),
                        files.direction, std::move(height), error);
}

}  // namespace qageocvt
