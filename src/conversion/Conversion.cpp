/*
 * Builds a Conversion from named files or from loaded parts, giving up at the first refusal with
 * nothing returned and the reason in *error. Control runs from loadConversion, which reads the
 * files, to assembleConversion, which refuses parts that exclude each other, and on to one of the
 * two make functions, which settles the direction of the datum or plane step from the two systems.
 * A height-anomaly surface is fitted last, because it is matched against the systems already held
 * by the built conversion.
 */
#include "conversion/Conversion.h"

#include "conversion/DatumDirectionChoice.h"
#include "geocvt/GeoConstants.h"
#include "geocvt/SystemGeocentric.h"

namespace qageocvt {

// An absent step goes as a null pointer, with a default direction or step beside it as filler. The
// pointers given lead into this Conversion's own members.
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
  // Refused here because requested is read again only when there is a datum; without this check
  // the user's choice would be dropped silently.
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
    // The systems are read from conversion, since source and destination were moved into it above.
    // *datum is moved only after the choice, which still needs its record.
    const std::optional<DatumDirection> direction =
        chooseDatumDirection(*datum, conversion.source, conversion.destination, requested, error);
    if (!direction) return std::nullopt;
    conversion.datum = ConversionDatumStep{std::move(*datum), *direction};
  }
  return conversion;
}

std::optional<Conversion> makePlaneConversion(ConversionSystem source, ConversionSystem destination,
                                              PlaneParameters plane, std::string* error) {
  // The step is chosen before the systems are moved, so source and destination are still whole
  // here; only plane is given away.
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

std::optional<Conversion> assembleConversion(ConversionSystem source, ConversionSystem destination,
                                             ConversionParts parts, std::string* error) {
  // A surface is not excluded here: plane and surface together pass, and the surface is added
  // below.
  if (parts.plane && (parts.datum || parts.height)) {
    *error = "four plane parameters convert alone: no seven parameters or height grid with them";
    return std::nullopt;
  }
  if (parts.surface && parts.height) {
    *error = "one height step: a height grid or a height-anomaly surface, not both";
    return std::nullopt;
  }
  if (parts.surfaceStep && !parts.surface) {
    *error = "a height step for a height-anomaly surface needs the surface";
    return std::nullopt;
  }
  std::optional<Conversion> conversion =
      parts.plane
          ? makePlaneConversion(std::move(source), std::move(destination), std::move(*parts.plane),
                                error)
          : makeConversion(std::move(source), std::move(destination), std::move(parts.datum),
                           parts.requested, std::move(parts.height), error);
  // Covers two cases: a failed build, whose *error is already set, and a conversion that is
  // complete without a surface.
  if (!conversion || !parts.surface) return conversion;
  conversion->heightFit = chooseHeightFit(std::move(*parts.surface), conversion->source,
                                          conversion->destination, parts.surfaceStep, error);
  if (!conversion->heightFit) return std::nullopt;
  return conversion;
}

std::optional<Conversion> loadConversion(const ConversionFiles& files, std::string* error) {
  ConversionSystem source, destination;
  // The source is read first, and a failure there skips the destination, so *error keeps the first
  // reason.
  if (!files.loadSystem(files.from, &source, error) ||
      !files.loadSystem(files.to, &destination, error))
    return std::nullopt;
  ConversionParts parts;
  parts.requested = files.direction;
  parts.surfaceStep = files.heightFitStep;
  // emplace runs only for a file that was named, so a filled part means "given" to
  // assembleConversion. With both geoid and heightFit named, both files are read before the pair
  // is refused.
  if (!files.plane.empty() && !loadPlaneFile(files.plane, &parts.plane.emplace(), error))
    return std::nullopt;
  if (!files.par7.empty() && !files.loadDatum(files.par7, &parts.datum.emplace(), error))
    return std::nullopt;
  if (!files.geoid.empty()) {
    ConversionHeightStep& height = parts.height.emplace();
    // heightStep always has a value, so without a geoid it plays no part; heightFitStep is
    // optional, which lets assembleConversion notice one given without a surface.
    height.step = files.heightStep;
    height.name = files.geoid;
    if (!loadHeightGrid(files.geoid, &height.grid, error)) return std::nullopt;
  }
  if (!files.heightFit.empty() &&
      !loadHeightSurfaceFile(files.heightFit, &parts.surface.emplace(), error))
    return std::nullopt;
  return assembleConversion(std::move(source), std::move(destination), std::move(parts), error);
}

}  // namespace qageocvt
