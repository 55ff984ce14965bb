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
  Conversion conversion{std::move(source), std::move(destination), std::nullopt,
                        std::move(height), std::nullopt,           std::nullopt};
  if (datum) {
    const std::optional<DatumDirection> direction =
        chooseDatumDirection(*datum, conversion.source, conversion.destination, requested, error);
    if (!direction) return std::nullopt;
    conversion.datum = ConversionDatumStep{std::move(*datum), *direction};
  }
  return conversion;
}

std::optional<Conversion> makePlaneConversion(ConversionSystem source, ConversionSystem destination,
                                              PlaneParameters plane, std::string* error) {
  std::optional<ConversionPlaneStep> step =
      choosePlaneStep(std::move(plane), source, destination, error);
  if (!step) return std::nullopt;
  Conversion conversion{std::move(source), std::move(destination), std::nullopt,
                        std::nullopt,      std::nullopt,           std::nullopt};
  conversion.plane = std::move(*step);
  return conversion;
}

bool loadSystemFile(const std::string& path, ConversionSystem* system, std::string* error) {
  system->name = path;
  return loadCoordinateSystem(path, &system->cvt, error, &system->lambertParallels);
}

namespace {

std::optional<Conversion> loadChainOrPlane(const ConversionFiles& files, ConversionSystem source,
                                           ConversionSystem destination, std::string* error) {
  if (!files.plane.empty()) {
    if (!files.par7.empty() || !files.geoid.empty()) {
      *error = "four plane parameters convert alone: no seven parameters or height grid with them";
      return std::nullopt;
    }
    PlaneParameters plane;
    if (!loadPlaneFile(files.plane, &plane, error)) return std::nullopt;
    return makePlaneConversion(std::move(source), std::move(destination), std::move(plane), error);
  }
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

}  // namespace

std::optional<Conversion> loadConversion(const ConversionFiles& files, std::string* error) {
  ConversionSystem source, destination;
  if (!files.loadSystem(files.from, &source, error) ||
      !files.loadSystem(files.to, &destination, error))
    return std::nullopt;
  if (!files.heightFit.empty() && !files.geoid.empty()) {
    *error = "one height step: a height grid or a height-anomaly surface, not both";
    return std::nullopt;
  }
  std::optional<Conversion> conversion =
      loadChainOrPlane(files, std::move(source), std::move(destination), error);
  if (!conversion || files.heightFit.empty()) return conversion;
  HeightSurfaceParameters surface;
  if (!loadHeightSurfaceFile(files.heightFit, &surface, error)) return std::nullopt;
  conversion->heightFit = chooseHeightFit(std::move(surface), conversion->destination, error);
  if (!conversion->heightFit) return std::nullopt;
  return conversion;
}

}  // namespace qageocvt
