#include "ConvertCommand.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Par7Command.h"
#include "PointLine.h"
#include "Progress.h"
#include "platform/FileIo.h"
#include "platform/IniDocument.h"

namespace geocvt {
namespace {

constexpr std::size_t kFlushBytes = 1 << 16;

struct ConvertOptions {
  std::string from;
  std::string to;
  std::string input;
  std::string output;
  std::string par7;
  bool par7Inverse = false;
  std::string geoid;
  std::string height;
};

int runConvert(const ConvertOptions& options) {
  CQaGeoCvt source, destination;
  std::string error;
  if (!loadCoordinateSystem(options.from, &source, &error) ||
      !loadCoordinateSystem(options.to, &destination, &error)) {
    std::fprintf(stderr, "geocvt: %s\n", error.c_str());
    return kUsageOrFileError;
  }

  std::unique_ptr<FILE, int (*)(FILE*)> input(nullptr, &std::fclose);
  FILE* in = stdin;
  if (!options.input.empty()) {
    input.reset(std::fopen(options.input.c_str(), "rb"));
    if (!input) {
      std::fprintf(stderr, "geocvt: cannot read %s: %s\n", options.input.c_str(),
                   std::strerror(errno));
      return kUsageOrFileError;
    }
    in = input.get();
  }
  OutputFile out(options.output);
  if (!out.open(&error)) {
    std::fprintf(stderr, "geocvt: %s\n", error.c_str());
    return kUsageOrFileError;
  }

  CQaPar7Cvt par7;
  if (!options.par7.empty() && !loadPar7(options.par7, &par7, &error)) {
    std::fprintf(stderr, "geocvt: %s\n", error.c_str());
    return kUsageOrFileError;
  }
  ConversionChain chain =
      options.par7.empty() ? ConversionChain(source, destination)
                           : ConversionChain(source, destination, par7, options.par7Inverse);
  if (!options.geoid.empty()) {
    CQaAltCvt grid;
    if (!loadHeightGrid(options.geoid, &grid, &error)) {
      std::fprintf(stderr, "geocvt: %s\n", error.c_str());
      return kUsageOrFileError;
    }
    const HeightStep step =
        options.height == "local" ? HeightStep::toLocal : HeightStep::toEllipsoidal;
    if (!chain.setHeightStep(grid, step)) {
      std::fprintf(stderr, "geocvt: --geoid needs a destination with heights (not geocentric)\n");
      return kUsageOrFileError;
    }
  }
  const ConvertStats stats = convertPoints(chain, in, out, stderr);
  if (!out.commit(&error)) {
    std::fprintf(stderr, "geocvt: %s\n", error.c_str());
    return kUsageOrFileError;
  }
  if (stats.failed > 0) {
    std::fprintf(stderr, "geocvt: %lld of %lld points failed\n",
                 static_cast<long long>(stats.failed),
                 static_cast<long long>(stats.failed + stats.converted));
    return kSomePointsFailed;
  }
  return kAllConverted;
}

}  // namespace

bool loadCoordinateSystem(const std::string& path, CQaGeoCvt* cvt, std::string* error) {
  if (!qageocvt::pathExists(path.c_str())) {
    *error = "coordinate-system file " + path + " does not exist";
    return false;
  }
  const auto doc = qageocvt::IniDocument::read(path);
  if (!doc || !doc->hasSection("GeoCvtInf") || !cvt->Load4File(path.c_str())) {
    *error = "coordinate-system file " + path +
             " is not a parameter file with a [GeoCvtInf] section (or its path is longer "
             "than 255 characters)";
    return false;
  }
  return true;
}

bool loadHeightGrid(const std::string& path, CQaAltCvt* grid, std::string* error) {
  if (grid->Load4File(path.c_str()) != 1) {
    *error = "cannot read height grid " + path +
             " (missing, unreadable, or a path longer than 255 characters)";
    return false;
  }
  double lon0, lat0, dLon, dLat;
  int nLon, nLat;
  float* values = nullptr;
  grid->Get_Cvt_Par(&lon0, &lat0, &dLon, &dLat, &nLon, &nLat, &values);
  if (values == nullptr) {
    *error = "height grid " + path + " holds no complete grid";
    return false;
  }
  return true;
}

ConvertStats convertPoints(const ConversionChain& chain, FILE* in, OutputFile& out, FILE* errors) {
  ConvertStats stats;
  Progress progress(in == stdin ? nullptr : in);
  std::string buffer;
  buffer.reserve(kFlushBytes + 256);
  char* line = nullptr;
  std::size_t capacity = 0;
  std::int64_t lineNumber = 0;
  std::int64_t bytesRead = 0;
  bool writeFailed = false;
  ssize_t length = 0;
  while ((length = ::getline(&line, &capacity, in)) >= 0) {
    ++lineNumber;
    bytesRead += length;
    const ParsedLine parsed = parsePointLine(std::string_view(line, static_cast<size_t>(length)));
    if (parsed.kind == ParsedLine::Kind::empty) continue;
    if (parsed.kind == ParsedLine::Kind::error) {
      std::fprintf(errors, "geocvt: line %lld: %s\n", static_cast<long long>(lineNumber),
                   parsed.error.c_str());
      ++stats.failed;
      continue;
    }
    Converted result;
    const Point& p = parsed.point;
    if (const char* reason = chain.convert(p.x, p.y, p.z, &result)) {
      std::fprintf(errors, "geocvt: line %lld: %s\n", static_cast<long long>(lineNumber), reason);
      ++stats.failed;
      continue;
    }
    appendPoint(buffer, p.id, result.x, result.y, result.z, chain.destinationInDegrees());
    ++stats.converted;
    if (buffer.size() >= kFlushBytes) {
      writeFailed |= !out.write(buffer);
      buffer.clear();
      progress.update(bytesRead);
    }
  }
  std::free(line);
  writeFailed |= !out.write(buffer);
  if (writeFailed) {
    std::fprintf(errors, "geocvt: writing the output failed\n");
    stats.failed += stats.converted;
    stats.converted = 0;
  }
  return stats;
}

void addConvertCommand(CLI::App& app, int* exitCode) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* cmd = app.add_subcommand(
      "convert",
      "Convert points from one coordinate system to another.\n"
      "Input lines are \"ID x y z\" or \"x y z\" (blanks, tabs or commas between fields, '#' "
      "starts a comment); output lines are \"ID x y z\" with metres to 0.1 mm and degrees to "
      "1e-10.");
  cmd->add_option("--from", options->from, "Coordinate-system file (.gcd) of the input points")
      ->required();
  cmd->add_option("--to", options->to, "Coordinate-system file (.gcd) of the output points")
      ->required();
  cmd->add_option("-i,--input", options->input, "Point file to read (default: standard input)");
  cmd->add_option("-o,--output", options->output,
                  "File to write (default: standard output); replaced only when complete");
  auto* par7 = cmd->add_option(
      "--par7", options->par7,
      "Seven-parameter file ([Param7Inf]) applied between the two geocentric systems in the "
      "direction that geocvt par7 solve finds them: its --src is --from, its --dst is --to");
  cmd->add_flag("--par7-inverse", options->par7Inverse,
                "Apply the seven parameters the other way (from the solve's --dst to its --src)")
      ->needs(par7);
  CLI::Option* geoid =
      cmd->add_option("--geoid", options->geoid,
                      "Height-correction grid (GeoID file, .grd/.bin) for the output heights");
  CLI::Option* height =
      cmd->add_option("--height", options->height,
                      "With --geoid: 'local' turns the output's ellipsoidal heights into local "
                      "heights (minus the correction), 'ellipsoidal' takes them as local heights "
                      "and adds it. A point outside the grid fails with \"no correction\".")
          ->check(CLI::IsMember({"local", "ellipsoidal"}));
  geoid->needs(height);
  height->needs(geoid);
  cmd->callback([options, exitCode] { *exitCode = runConvert(*options); });
}

}  // namespace geocvt
