// What a conversion is, as one value: the source and destination systems, the
// datum step (seven parameters and which way they are applied) and the height
// step. Every front end (geocvt, the Python module) builds its conversion here,
// strictly, and makes from it the Transformer that converts and the PROJ
// pipeline that does the same in PROJ.
//
// The datum step's direction follows from the systems the parameters were
// solved between when their file records them: from the solve's source to its
// destination when the source and destination are on the solve's ellipsoids,
// the other way when they are swapped. See DatumDirection for the names.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/Transformer.h>

#include "conversion/HeightFitStep.h"
#include "conversion/ParameterFileLoaders.h"
#include "conversion/PlaneConversion.h"
#include "geocvt/ParallelPacking.h"

namespace qageocvt {

struct ConversionSystem {
  std::string name;  // the file it came from, for messages; may be empty
  CQaGeoCvt cvt;
  // For the Lambert kind: the standard parallels in degrees as the converter
  // took them (its Get_Cvt_Par packs them again and may cut the first by 0.001).
  StandardParallels lambertParallels{};
  // The datum's name when the system was named through a registry (EPSG, WKT);
  // empty for a parameter file, which records ellipsoids only.
  std::string datum;
  // What a registry read the system from (its WKT2), for writing it out again
  // with its datum; empty for a parameter file.
  std::string definition;
};

struct ConversionDatumStep {
  DatumParameters parameters;
  DatumDirection direction = DatumDirection::sourceToDestination;
};

struct ConversionHeightStep {
  CQaAltCvt grid;
  HeightStep step = HeightStep::toLocal;
  std::string name;  // the grid's file, for messages; may be empty
};

struct Conversion {
  ConversionSystem source;
  ConversionSystem destination;
  std::optional<ConversionDatumStep> datum;
  std::optional<ConversionHeightStep> height;
  // Four plane parameters in place of the whole chain (no datum or height step).
  std::optional<ConversionPlaneStep> plane;
  // A height-anomaly surface in place of the height grid.
  std::optional<ConversionHeightFit> heightFit;

  // The chain without the plane and surface steps, which a Transformer does not take.
  Transformer transformer() const;
};

// The conversion, or nothing with *error saying why: seven parameters whose
// recorded systems fit neither way between source and destination, a requested
// direction that the record contradicts, parameters without a record and
// without a requested direction, a height step with a geocentric destination.
std::optional<Conversion> makeConversion(ConversionSystem source, ConversionSystem destination,
                                         std::optional<DatumParameters> datum,
                                         std::optional<DatumDirection> requested,
                                         std::optional<ConversionHeightStep> height,
                                         std::string* error);

// Reads the system a user names into *system, or false with the reason.
using SystemLoader = bool (*)(const std::string& input, ConversionSystem* system,
                              std::string* error);

// A coordinate-system file (.gcd), through loadCoordinateSystem.
bool loadSystemFile(const std::string& path, ConversionSystem* system, std::string* error);

// The conversion by four plane parameters alone (PlaneConversion.h).
std::optional<Conversion> makePlaneConversion(ConversionSystem source, ConversionSystem destination,
                                              PlaneParameters plane, std::string* error);

// What a conversion is made of, loaded; any part may be absent.
struct ConversionParts {
  std::optional<DatumParameters> datum;
  std::optional<DatumDirection> requested;  // for the datum, as the user asked
  std::optional<ConversionHeightStep> height;
  std::optional<PlaneParameters> plane;            // alone: no datum or height grid with it
  std::optional<HeightSurfaceParameters> surface;  // not with a height grid
  std::optional<HeightStep> surfaceStep;           // for the surface, as the user asked
};

// The conversion of the parts (makeConversion, or makePlaneConversion for the
// plane, and chooseHeightFit for the surface), or nothing with *error.
std::optional<Conversion> assembleConversion(ConversionSystem source, ConversionSystem destination,
                                             ConversionParts parts, std::string* error);

// The files of a conversion (empty: not given). The systems are read by
// loadSystem: coordinate-system files unless a front end names systems in more
// ways (EPSG codes, WKT) through a registry.
struct ConversionFiles {
  std::string from;
  std::string to;
  std::string par7;
  std::optional<DatumDirection> direction;  // as the user asked, if they did
  std::string geoid;
  HeightStep heightStep = HeightStep::toLocal;
  SystemLoader loadSystem = &loadSystemFile;
  // Reads the seven parameters --par7 names: files unless a front end reads
  // published transformations through a registry.
  bool (*loadDatum)(const std::string& input, DatumParameters* parameters,
                    std::string* error) = &loadDatumParameters;
  std::string plane;      // four plane parameters (PlaneFile.h), alone
  std::string heightFit;  // a height-anomaly surface (HeightSurfaceFile.h), not with geoid
  std::optional<HeightStep> heightFitStep;  // as the user asked, if they did
};

std::optional<Conversion> loadConversion(const ConversionFiles& files, std::string* error);

// What is allowed but most often a slip, one sentence each: rotations above
// 1e-3 rad, |Scale| above 1e-3 or shifts above 10 km (arc-seconds typed as
// radians, ppm as a ratio, a shift in the wrong unit); two systems on different
// ellipsoids without seven parameters, or on one ellipsoid but two named
// datums.
std::vector<std::string> conversionWarnings(const Conversion& conversion);

}  // namespace qageocvt
