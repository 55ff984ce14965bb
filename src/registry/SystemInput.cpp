/*
 * Turns the text a user gives for a coordinate system into a filled ConversionSystem. An existing
 * file whose first non-blank character is '[' goes to the parameter-file loader; the contents of
 * another file take the place of the text. That definition is parsed by PROJ, must be a CRS, and
 * is mapped by systemFromCrs to the parameters the converter takes. On this second route the
 * output is written only after the mapping succeeds, so a refused definition leaves it as it was.
 */
#include "registry/SystemInput.h"

#include <algorithm>
#include <cctype>

#include "geocvt/LambertParallels.h"
#include "platform/FileIo.h"
#include "registry/ProjContext.h"
#include "registry/SystemFromProj.h"

namespace qageocvt {
namespace {

// A .prj, WKT or PROJJSON file is a few kilobytes; this leaves room.
constexpr std::size_t kMaxDefinitionBytes = 1 << 20;
// Inputs up to this long, on one line, name themselves in messages.
constexpr std::size_t kMaxLabelLength = 80;

// Blank input gives an empty string. For "  EPSG:4547\n" the first kept index is 2 and the last
// 10, so 9 characters remain.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A PROJ string names a CRS only with +type=crs; a user's "+proj=utm +zone=50"
// means the system, as it does in pyproj.
std::string asCrsDefinition(const std::string& definition) {
  // Both tests look at position 0, so the definition must already be trimmed.
  const bool projString = definition.rfind('+', 0) == 0 || definition.rfind("proj=", 0) == 0;
  if (projString && definition.find("type=crs") == std::string::npos)
    return definition + " +type=crs";
  return definition;
}

}  // namespace

bool looksLikePath(const std::string& input) {
  // Only the input's letters are lowered, so suffixes must be given in lower case; ".PRJ" then
  // matches ".prj". The size test keeps the backward comparison inside the input.
  auto endsWith = [&input](const char* suffix) {
    const std::string s = suffix;
    if (input.size() < s.size()) return false;
    return std::equal(s.rbegin(), s.rend(), input.rbegin(), [](char a, char b) {
      return a == std::tolower(static_cast<unsigned char>(b));
    });
  };
  // A slash alone proves nothing, since CRS names in WKT often hold " / "; the bracket, plus and
  // brace tests keep WKT, PROJ strings and PROJJSON out.
  return endsWith(".gcd") || endsWith(".prj") || endsWith(".wkt") || endsWith(".json") ||
         (input.find('/') != std::string::npos && input.find('[') == std::string::npos &&
          input.find('+') == std::string::npos && input.find('{') == std::string::npos);
}

bool loadSystem(const std::string& input, ConversionSystem* system, std::string* error) {
  std::string definition = trimmed(input);
  std::string label = input;
  const bool isFile = pathExists(input.c_str());
  // WKT opens with a keyword and PROJJSON with '{', so a leading '[' marks a section header. This
  // route leaves system->datum and system->definition untouched.
  if (isFile && firstNonBlankIs(input.c_str(), '[')) {
    system->name = input;
    return loadCoordinateSystem(input, &system->cvt, error, &system->lambertParallels);
  }
  if (isFile) {
    const FileReadResult file = readWholeFile(input, kMaxDefinitionBytes);
    if (file.status != FileReadStatus::ok) {
      *error = "cannot read coordinate-system file " + input;
      return false;
    }
    definition = trimmed(file.contents);
  } else if (looksLikePath(input)) {
    *error = "coordinate-system file " + input + " does not exist";
    return false;
  }

  // Declared before crs, so the context is destroyed after the object made in it.
  ProjContext ctx;
  const Pj crs(proj_create(ctx.get(), asCrsDefinition(definition).c_str()));
  const bool longText = label.size() > kMaxLabelLength || label.find('\n') != std::string::npos;
  if (!crs) {
    const std::string reason = ctx.takeLastError();
    *error = (isFile ? "coordinate-system file " + input +
                           " is neither a parameter file with a "
                           "[GeoCvtInf] section nor"
                     : (longText ? "the system given" : label) +
                           " is neither a coordinate-system "
                           "file nor") +
             " a system PROJ knows" + (reason.empty() ? "" : " (" + reason + ")");
    return false;
  }
  // PROJ names a CRS "unknown" when its definition gives no name, which would tell the user
  // nothing.
  if (longText && !isFile) {
    const std::string name = proj_get_name(crs.get()) != nullptr ? proj_get_name(crs.get()) : "";
    label = name.empty() || name == "unknown" ? "the system given" : "\"" + name + "\"";
  }
  // PROJ also parses definitions of datums, ellipsoids and operations.
  if (!proj_is_crs(crs.get())) {
    *error = label + " is not a coordinate system";
    return false;
  }
  const std::optional<MappedSystem> mapped = systemFromCrs(ctx, crs.get(), label, error);
  if (!mapped) return false;
  setParameters(&system->cvt, mapped->parameters);
  setLambertParallelsAsWritten(&system->cvt, mapped->lambertParallels.first,
                               mapped->lambertParallels.second);
  system->lambertParallels = mapped->lambertParallels;
  system->name = label;
  system->datum = mapped->datum;
  // Kept so that describeInRegistry can read the CRS again with its datum; an empty string makes
  // it build from the parameters instead.
  const char* wkt = proj_as_wkt(ctx.get(), crs.get(), PJ_WKT2_2019, nullptr);
  system->definition = wkt != nullptr ? wkt : "";
  return true;
}

bool loadSystem(const std::string& input, CQaGeoCvt* cvt, std::string* error) {
  ConversionSystem system;
  if (!loadSystem(input, &system, error)) return false;
  *cvt = system.cvt;
  return true;
}

}  // namespace qageocvt
