#include "ConvertCommand.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "ConvertChain.h"
#include "LineReader.h"
#include "PointLine.h"
#include "Progress.h"
#include "ShapefileCommand.h"
#include "ShapefileInput.h"

namespace geocvt {
namespace {

constexpr std::size_t kFlushBytes = 1 << 20;

}  // namespace

int runConvert(const ConvertOptions& options) {
  std::string error;
  if (isShapefilePath(options.input) || isShapefilePath(options.output)) {
    if (!isShapefilePath(options.input) || !isShapefilePath(options.output))
      return fail("a shapefile converts into a shapefile: give both -i IN.shp and -o OUT.shp");
    return runShapefileConvert(options);
  }
  if (sameFile(options.input, options.output))
    return fail(options.output + " is the input file: write the result to another file");
  if (options.from.empty()) return fail("--from is required (only a shapefile's .prj can give it)");
  ConvertChain chain;
  if (!buildConvertChain(options, &chain, &error)) return fail(error);

  std::unique_ptr<FILE, int (*)(FILE*)> input(nullptr, &std::fclose);
  FILE* in = stdin;
  if (!options.input.empty()) {
    input.reset(std::fopen(options.input.c_str(), "rb"));
    if (!input) return fail("cannot read " + options.input + ": " + std::strerror(errno));
    in = input.get();
  }
  OutputFile out(options.output);
  if (!out.open(&error)) return fail(error);
  const ConvertStats stats = convertPoints(chain, in, out, stderr);
  if (stats.readError != 0)
    return fail("reading " +
                (options.input.empty() ? std::string("standard input") : options.input) +
                " failed: " + std::strerror(stats.readError) + "; nothing written");
  if (!out.commit(&error)) return fail(error);
  return conversionResult(stats.converted, stats.failed, "points");
}

namespace {

// Points are parsed into blocks and converted a block at a time, so that the
// transformer works on arrays.
constexpr std::size_t kBlockPoints = 4096;

class PointBlock {
 public:
  PointBlock() {
    m_x.reserve(kBlockPoints);
    m_y.reserve(kBlockPoints);
    m_z.reserve(kBlockPoints);
    m_status.reserve(kBlockPoints);
    m_lines.reserve(kBlockPoints);
    m_idEnds.reserve(kBlockPoints);
  }
  bool full() const { return m_x.size() >= kBlockPoints; }

  void add(const Point& p, std::int64_t lineNumber) {
    m_x.push_back(p.x);
    m_y.push_back(p.y);
    m_z.push_back(p.z);
    m_lines.push_back(lineNumber);
    m_ids.append(p.id);
    m_idEnds.push_back(m_ids.size());
  }

  // Converts the block, appends the converted points to buffer and reports the
  // failed ones, then empties the block.
  void convert(const ConvertChain& chain, std::string& buffer, FILE* errors, ConvertStats* stats) {
    m_status.resize(m_x.size());
    if (chain.plane)
      chain.plane->apply(m_x, m_y, m_status);
    else
      chain.transformer->transform(std::span<double>(m_x), std::span<double>(m_y),
                                   std::span<double>(m_z),
                                   std::span<qageocvt::PointStatus>(m_status));
    if (chain.heightFit) chain.heightFit->apply(m_x, m_y, m_z, m_status);
    std::size_t idBegin = 0;
    for (std::size_t i = 0; i < m_x.size(); ++i) {
      const std::string_view id(m_ids.data() + idBegin, m_idEnds[i] - idBegin);
      idBegin = m_idEnds[i];
      if (m_status[i] != qageocvt::PointStatus::converted) {
        std::fprintf(errors, "geocvt: line %lld: %s\n", static_cast<long long>(m_lines[i]),
                     qageocvt::describe(m_status[i]));
        ++stats->failed;
        continue;
      }
      appendPoint(buffer, id, m_x[i], m_y[i], m_z[i], chain.destinationInDegrees());
      ++stats->converted;
    }
    m_x.clear();
    m_y.clear();
    m_z.clear();
    m_lines.clear();
    m_ids.clear();
    m_idEnds.clear();
  }

 private:
  std::vector<double> m_x, m_y, m_z;
  std::vector<qageocvt::PointStatus> m_status;
  std::vector<std::int64_t> m_lines;
  std::string m_ids;
  std::vector<std::size_t> m_idEnds;
};

}  // namespace

ConvertStats convertPoints(const ConvertChain& chain, FILE* in, OutputFile& out, FILE* errors) {
  ConvertStats stats;
  Progress progress(in == stdin ? nullptr : in);
  std::string buffer;
  buffer.reserve(kFlushBytes + 256);
  PointBlock block;
  LineReader reader(::fileno(in), kMaxInputLine);
  std::int64_t lineNumber = 0;
  bool writeFailed = false;
  // Converts what the block holds and writes the buffer once it is large.
  auto convertBlock = [&] {
    block.convert(chain, buffer, errors, &stats);
    if (buffer.size() >= kFlushBytes) {
      writeFailed |= !out.write(buffer);
      buffer.clear();
      progress.update(reader.bytesRead());
    }
  };
  std::string_view line;
  for (;;) {
    const LineReader::Result read = reader.next(&line);
    if (read == LineReader::Result::end) break;
    if (read == LineReader::Result::error) {
      stats.readError = reader.error();
      break;
    }
    ++lineNumber;
    if (read == LineReader::Result::tooLong) {
      convertBlock();  // the messages keep the order of the lines
      std::fprintf(errors, "geocvt: line %lld: longer than %zu bytes; skipped\n",
                   static_cast<long long>(lineNumber), kMaxInputLine);
      ++stats.failed;
      continue;
    }
    const ParsedLine parsed = parsePointLine(line);
    if (parsed.kind == ParsedLine::Kind::empty) continue;
    if (parsed.kind == ParsedLine::Kind::error) {
      convertBlock();
      std::fprintf(errors, "geocvt: line %lld: %s\n", static_cast<long long>(lineNumber),
                   parsed.error.c_str());
      ++stats.failed;
      continue;
    }
    block.add(parsed.point, lineNumber);
    if (block.full()) convertBlock();
  }
  if (stats.readError == 0) block.convert(chain, buffer, errors, &stats);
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
      "1e-10.\n"
      "Shapefiles: -i IN.shp -o OUT.shp converts every vertex (parts, ring order and M "
      "values kept) and copies the .dbf (and .cpg) unchanged; Z becomes the converted height, "
      "while shape types without Z are taken at height 0 and keep no height. A shape with a "
      "vertex that fails is written as a null shape and reported by its record number (from "
      "1). --geoid applies to shape types with Z only: the others skip the height step (with a "
      "note on standard error), so a vertex outside the grid does not fail. The output gets a "
      ".prj (ESRI WKT) for every system but geocentric ones. Without --from, a shapefile's "
      "system is its .prj's; a --from that names another system than the .prj is refused "
      "unless --ignore-prj.");
  addChainOptions(cmd, options.get());
  cmd->get_option("--from")->required(false);
  cmd->add_flag("--ignore-prj", options->ignorePrj,
                "Convert a shapefile from --from even when its .prj names another system");
  cmd->add_option("-i,--input", options->input, "Point file to read (default: standard input)");
  cmd->add_option("-o,--output", options->output,
                  "File to write (default: standard output); replaced only when complete");
  cmd->callback([options, exitCode] { *exitCode = runConvert(*options); });
}

}  // namespace geocvt
