/*
 * Turns the options of a command line into a conversion that is ready to run. addChainOptions
 * binds the options to a ChainOptions, loadChain translates that into the library's
 * ConversionFiles and loads them, and buildConvertChain keeps the parts that converting points
 * needs. Failures come back as an empty or false result with the reason in *error, while warnings
 * go to standard error and stop nothing. Some rules between options are enforced by the parser and
 * others in loadChain, so a change to one has to be checked against the other.
 */
#include "ConvertChain.h"

#include <cstdio>

#include "geocvt/CoordinateSystemParameters.h"
#include "registry/DatumFromProj.h"
#include "registry/SystemInput.h"

namespace geocvt {
namespace {

// These names serve twice: the parser accepts only them for --par7-direction, and
// requestedDirection compares against them. Both uses must share the constants, since a name known
// to the parser alone would end as no direction at all.
constexpr const char* kSourceToDestination = "source-to-destination";
constexpr const char* kSourceToDestinationFirstOrder = "source-to-destination-first-order";
constexpr const char* kDestinationToSource = "destination-to-source";

// The two flags are looked at before the named direction. The parser lets at most one of the three
// through; for options filled in another way, par7Inverse wins over firstOrder, and both win over
// par7Direction. An empty result means that no direction was asked for, and a name that matches
// none of the constants gives the same result without an error.
std::optional<qageocvt::DatumDirection> requestedDirection(const ChainOptions& options) {
  using qageocvt::DatumDirection;
  if (options.par7Inverse) return DatumDirection::destinationToSource;
  if (options.firstOrder) return DatumDirection::sourceToDestinationFirstOrder;
  if (options.par7Direction == kSourceToDestination) return DatumDirection::sourceToDestination;
  if (options.par7Direction == kSourceToDestinationFirstOrder)
    return DatumDirection::sourceToDestinationFirstOrder;
  if (options.par7Direction == kDestinationToSource) return DatumDirection::destinationToSource;
  return std::nullopt;
}

// loadSystem is used with different kinds of target, so this wrapper settles on ConversionSystem
// and gives loadChain a plain function whose address fits files.loadSystem.
bool loadSystemOrFile(const std::string& input, qageocvt::ConversionSystem* system,
                      std::string* error) {
  return qageocvt::loadSystem(input, system, error);
}

}  // namespace

bool loadNamedSystem(const std::string& input, CQaGeoCvt* cvt, std::string* error) {
  return qageocvt::loadSystem(input, cvt, error);
}

std::string describeNamedSystem(const qageocvt::ConversionSystem& system) {
  std::string text = qageocvt::describeSystem(system.cvt);
  if (!system.datum.empty()) text += " on " + system.datum;
  return text;
}

std::optional<qageocvt::Conversion> loadChain(const ChainOptions& options, std::string* error) {
  // The parser covers only the opposite case, --geoid without --height. It cannot simply make
  // --height need --geoid, because --height-fit may stand in its place, so the either-or is tested
  // here.
  if (!options.height.empty() && options.geoid.empty() && options.heightFit.empty()) {
    *error = "--height requires --geoid or --height-fit: it says which way their height step goes";
    return std::nullopt;
  }
  qageocvt::ConversionFiles files;
  files.from = options.from;
  files.to = options.to;
  files.par7 = options.par7;
  files.direction = requestedDirection(options);
  files.geoid = options.geoid;
  // An empty --height also gives toLocal. On the command line that never meets a grid, since
  // --geoid needs --height.
  files.heightStep = options.height == "ellipsoidal" ? qageocvt::HeightStep::toEllipsoidal
                                                     : qageocvt::HeightStep::toLocal;
  files.loadSystem = &loadSystemOrFile;
  files.loadDatum = &qageocvt::loadDatumParametersOrCode;
  files.plane = options.plane;
  files.heightFit = options.heightFit;
  // Stays unset when --height is absent, which keeps "not asked" apart from an explicit "local".
  // The direction of the surface then follows from which of --from and --to is its own system.
  if (!options.heightFit.empty() && !options.height.empty())
    files.heightFitStep = options.height == "ellipsoidal" ? qageocvt::HeightStep::toEllipsoidal
                                                          : qageocvt::HeightStep::toLocal;
  std::optional<qageocvt::Conversion> conversion = qageocvt::loadConversion(files, error);
  if (conversion)
    for (const std::string& warning : qageocvt::conversionWarnings(*conversion))
      std::fprintf(stderr, "geocvt: warning: %s\n", warning.c_str());
  return conversion;
}

bool buildConvertChain(const ConvertOptions& options, ConvertChain* chain, std::string* error) {
  const std::optional<qageocvt::Conversion> conversion = loadChain(options, error);
  if (!conversion) return false;
  chain->destination = conversion->destination.cvt;
  chain->destinationDefinition = conversion->destination.definition;
  chain->heightFit = conversion->heightFit;
  // One of plane and transformer must be filled, because ConvertChain's degree queries dereference
  // the transformer whenever plane is empty. The other member is not reset, so the function
  // expects a newly made chain: a plane left from an earlier call would still count.
  if (conversion->plane)
    chain->plane = conversion->plane;
  else
    chain->transformer.emplace(conversion->transformer());
  return true;
}

void addSolveInputOptions(CLI::App* solve, std::string* source, std::string* destination,
                          std::string* points, const std::string& sourceCoordinates,
                          const std::string& destinationCoordinates) {
  // The parser keeps references to the three strings and fills them while parsing, so they must
  // outlive this call and stay in place until the parse is over.
  solve->add_option("--src", *source, sourceCoordinates + ": " + kSystemForms)->required();
  solve->add_option("--dst", *destination, destinationCoordinates + ": " + kSystemForms)
      ->required();
  solve->add_option("-i,--input", *points, "Control-point table; -: standard input")->required();
}

// The parser writes into *options later, during the parse, so the object must still exist then.
// The order of the calls matters as well: an option has to be added before another can name it in
// needs or excludes.
CLI::Option* addChainOptions(CLI::App* command, ChainOptions* options) {
  command
      ->add_option("--from", options->from,
                   std::string("System of the input points: ") + kSystemForms)
      ->required();
  command
      ->add_option("--to", options->to, std::string("System of the output points: ") + kSystemForms)
      ->required();
  CLI::Option* par7 = command->add_option(
      "--par7", options->par7,
      "Seven-parameter file ([Param7Inf]), or a published Helmert transformation of proj.db by "
      "its code (EPSG:15919), applied between the two geocentric systems. A file "
      "written by geocvt par7 solve records the systems it was solved between, and is applied "
      "in the direction that --from and --to ask for: either way, with nothing more to say");
  command->add_option(
      "--plane", options->plane,
      "Four plane parameters ([Plane4Inf]) written by geocvt plane solve -o: easting and "
      "northing go between the two projected systems they were solved between, either way as "
      "--from and --to ask; heights pass unchanged. Alone: not with --par7 or --geoid");
  command->add_option(
      "--height-fit", options->heightFit,
      "Height-anomaly surface written by geocvt height-fit solve -o. When --to is the system it "
      "was fitted in, the output heights, taken as ellipsoidal, become local heights "
      "H = h - N(x, y); when --from is that system (and --to another), the input heights, taken "
      "as local, become ellipsoidal h = H + N(x, y) before the conversion. With both that "
      "system, --height ellipsoidal asks for the second. Not with --geoid");
  CLI::Option* direction =
      command
          ->add_option("--par7-direction", options->par7Direction,
                       "Which way the seven parameters go, for a file that does not record its "
                       "systems (a record that contradicts it is refused): source-to-destination "
                       "when --from is the system the parameters were solved from (par7 solve's "
                       "--src; the exact reverse of their formula), "
                       "source-to-destination-first-order (the same with the first-order "
                       "reverse, Cvt_WCXYZ2LCXYZ), destination-to-source when --from is the "
                       "system they were solved to (--dst; their formula itself)")
          ->check(CLI::IsMember(
              {kSourceToDestination, kSourceToDestinationFirstOrder, kDestinationToSource}))
          ->needs(par7);
  CLI::Option* inverse = command
                             ->add_flag("--par7-inverse", options->par7Inverse,
                                        "The same as --par7-direction destination-to-source")
                             ->needs(par7);
  CLI::Option* firstOrder =
      command
          ->add_flag("--first-order", options->firstOrder,
                     "The same as --par7-direction source-to-destination-first-order")
          ->needs(par7);
  // An exclusion works both ways, so these two statements cover all three pairs: direction with
  // inverse, direction with firstOrder, and inverse with firstOrder.
  direction->excludes(inverse)->excludes(firstOrder);
  inverse->excludes(firstOrder);
  CLI::Option* geoid =
      command->add_option("--geoid", options->geoid,
                          "Height-correction grid (GeoID file, .grd/.bin) for the output heights");
  CLI::Option* height =
      command
          ->add_option("--height", options->height,
                       "With --geoid: 'local' turns the output's ellipsoidal heights into local "
                       "heights (minus the correction), 'ellipsoidal' takes them as local "
                       "heights and adds it. A point outside the grid fails with \"no "
                       "correction\". With --height-fit: which way the surface goes, refused "
                       "when its recorded system is not --to ('local') or --from "
                       "('ellipsoidal')")
          ->check(CLI::IsMember({"local", "ellipsoidal"}));
  // Goes one way only: --geoid demands --height, but --height may be given without --geoid, for a
  // height-fit surface.
  geoid->needs(height);
  return geoid;
}

}  // namespace geocvt
