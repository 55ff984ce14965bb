// The options of geocvt convert that decide the conversion, and the one place
// where they become a transformer: point files and shapefiles share it.
#pragma once

#include <optional>
#include <string>

#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/Transformer.h>
#include <CLI/CLI.hpp>

#include "PointTable.h"
#include "conversion/Conversion.h"

namespace geocvt {

// How every option that names a coordinate system may name it, for help texts.
inline constexpr const char* kSystemForms =
    "a coordinate-system file (.gcd), an EPSG code (EPSG:4547), a PROJ string, WKT1, WKT2, "
    "ESRI WKT, PROJJSON or a .prj file; geographic systems take longitude, latitude in "
    "degrees and projected ones easting, northing, whatever order the definition declares";

// A system as --from, --to, --src, --dst and --crs name it (kSystemForms).
bool loadNamedSystem(const std::string& input, CQaGeoCvt* cvt, std::string* error);

// A system for messages and pictures: "China2000 Gauss-Kruger, central meridian
// 114°", and " on DATUM" when a registry named its datum.
std::string describeNamedSystem(const qageocvt::ConversionSystem& system);

// Adds a solve's --src and --dst (what each system's coordinates are, then
// kSystemForms) and -i, all required.
void addSolveInputOptions(CLI::App* solve, std::string* source, std::string* destination,
                          std::string* points, const std::string& sourceCoordinates,
                          const std::string& destinationCoordinates);

// The options that decide the conversion, shared by geocvt convert and geocvt
// proj (empty: not given).
struct ChainOptions {
  std::string from;
  std::string to;
  std::string par7;
  std::string plane;          // --plane: four plane parameters, alone
  std::string heightFit;      // --height-fit: a height-anomaly surface
  std::string par7Direction;  // --par7-direction, empty: not given
  bool par7Inverse = false;
  bool firstOrder = false;
  std::string geoid;
  std::string height;  // "local" or "ellipsoidal", with geoid
};

// Adds --from, --to, --par7, --plane, --height-fit, --par7-direction, --par7-inverse,
// --first-order,
// --geoid and --height to a subcommand; returns the --geoid option, for options
// that need it.
CLI::Option* addChainOptions(CLI::App* command, ChainOptions* options);

// geocvt convert's options.
struct ConvertOptions : ChainOptions {
  std::string input;   // empty or "-": standard input
  std::string output;  // empty or "-": standard output
  TableOptions table;
  std::string outputAngleFormat;  // empty: as the input's
  bool ignorePrj = false;         // a shapefile's .prj is not compared with --from
};

// The conversion the options name, its warnings written on standard error; or
// nothing with the reason in *error.
std::optional<qageocvt::Conversion> loadChain(const ChainOptions& options, std::string* error);

struct ConvertChain {
  CQaGeoCvt destination;              // the output's system, as loaded
  std::string destinationDefinition;  // what a registry read it from (ConversionSystem's)
  std::optional<qageocvt::Transformer> transformer;  // without a plane step
  std::optional<qageocvt::ConversionPlaneStep> plane;
  std::optional<qageocvt::ConversionHeightFit> heightFit;

  bool sourceInDegrees() const { return !plane && transformer->sourceInDegrees(); }
  bool destinationInDegrees() const { return !plane && transformer->destinationInDegrees(); }
};

// Loads the files the options name and builds the transformer; false with the
// reason in *error when a file is refused or the options do not fit together.
bool buildConvertChain(const ConvertOptions& options, ConvertChain* chain, std::string* error);

}  // namespace geocvt
