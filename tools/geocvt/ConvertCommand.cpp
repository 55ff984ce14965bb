/*
 * Reads a point table row by row, converts the coordinates in blocks and writes each row back with
 * the text around its coordinates kept. runConvert checks the options, builds the chain and opens
 * the files; convertPoints then moves rows from the PointTableReader into a PointBlock, from there
 * as text into a TextBuffer, and on to the OutputFile. Shapefiles leave this path at the start of
 * runConvert. Rows wait in the block, so it has to be converted before a message about a later
 * line is printed. The output is committed only when the input was read to its end.
 */
#include "ConvertCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "ConvertChain.h"
#include "DecimalText.h"
#include "InputKind.h"
#include "Progress.h"
#include "ShapefileCommand.h"
#include "ShapefileInput.h"
#include "conversion/ConvertPoints.h"

namespace geocvt {

namespace {

// Points are read into blocks and converted a block at a time, so that the
// transformer works on arrays. A row's other columns wait beside its
// coordinates as the text pieces around them.
constexpr std::size_t kBlockPoints = 4096;
// Tested only after a block is converted, so the buffer can grow past this 1 MiB by the text of a
// block before it is written.
constexpr std::size_t kFlushBytes = 1 << 20;
constexpr int kMetreDecimals = 4;  // 0.1 mm

// How the coordinates of the output are written.
struct RowFormat {
  bool planInDegrees = false;
  AngleFormat angles = AngleFormat::decimal;
  Delimiter delimiter = Delimiter::blanks;
};

// Keeps rows as parallel arrays, with the text around the coordinates laid end to end in m_text. A
// row with n coordinates has n + 1 pieces, which include the separators and the line end, as
// convert adds neither. "P1,10,20,5" with a newline gives "P1,", ",", "," and the newline, so its
// ends are 3, 4, 5 and 6, and the next row's text starts at 6.
class PointBlock {
 public:
  explicit PointBlock(RowFormat format) : m_format(format) {
    for (auto* v : {&m_x, &m_y, &m_z}) v->reserve(kBlockPoints);
    m_status.reserve(kBlockPoints);
    m_lines.reserve(kBlockPoints);
  }
  bool full() const { return m_x.size() >= kBlockPoints; }

  void add(const PointTableReader& reader) {
    const std::span<const double> v = reader.values();
    m_x.push_back(v[0]);
    m_y.push_back(v[1]);
    // A row without height is converted at height 0. Its z never reaches the output, because
    // m_order then names no third coordinate.
    m_z.push_back(v.size() > 2 ? v[2] : 0.0);
    m_lines.push_back(reader.lineNumber());
    reader.appendLiterals(&m_text, &m_ends);
    // Taken from the first row and kept for the life of the block, so all rows must have the same
    // coordinates in the same order. Each entry says which coordinate stands at that place in the
    // text: 0 for x, 1 for y, 2 for z. A table with y before x gives {1, 0}.
    if (m_order.empty()) {
      const std::span<const std::size_t> order = reader.coordinateOrder();
      m_order.assign(order.begin(), order.end());
    }
  }

  // Converts the block, appends the converted rows to buffer and reports the
  // failed ones, then empties the block.
  void convert(const ConvertChain& chain, TextBuffer& buffer, FILE* errors, ConvertStats* stats) {
    m_status.resize(m_x.size());
    // Works in place: m_x, m_y and m_z hold the converted values afterwards. The transformer
    // pointer is null for a chain with a plane step.
    qageocvt::convertPoints(chain.transformer ? &*chain.transformer : nullptr, chain.plane,
                            chain.heightFit, m_x, m_y, m_z, m_status);
    const std::size_t pieces = m_order.size() + 1;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < m_x.size(); ++i) {
      // The ends are offsets into the whole of m_text, not into the row. With three coordinates
      // there are 4 pieces a row, so row 2 finds its ends from index 8 on.
      const std::size_t* ends = m_ends.data() + i * pieces;
      if (m_status[i] != qageocvt::PointStatus::converted) {
        std::fprintf(errors, "geocvt: line %lld: %s\n", static_cast<long long>(m_lines[i]),
                     qageocvt::describe(m_status[i]));
        ++stats->failed;
      } else {
        const double values[3] = {m_x[i], m_y[i], m_z[i]};
        // Reserves the most the row can take before anything is written, since the writes through
        // p have no check of their own. It must be worked out while begin still marks the start of
        // the row; the loop below moves it.
        char* p = buffer.room(ends[pieces - 1] - begin + (pieces - 1) * kMaxValueChars);
        for (std::size_t piece = 0; piece < pieces; ++piece) {
          p = copyText(p, m_text.data() + begin, ends[piece] - begin);
          begin = ends[piece];
          // The last piece has no coordinate after it, so m_order is not read past its end.
          if (piece + 1 < pieces) p = writeValue(p, values, m_order[piece]);
        }
        buffer.advance(p);
        ++stats->converted;
      }
      // Needed for a failed row, whose text is skipped by this step; without it the next row would
      // begin with that text. After a converted row begin already has this value.
      begin = ends[pieces - 1];
    }
    // Clearing keeps the reserved memory for the next block. m_order is left alone, because the
    // layout is the same for the whole table.
    for (auto* v : {&m_x, &m_y, &m_z}) v->clear();
    m_lines.clear();
    m_text.clear();
    m_ends.clear();
  }

 private:
  // The most a coordinate takes: a number, or an angle quoted with its quotes doubled.
  static constexpr std::size_t kMaxValueChars = std::max(kMaxFixedChars, 2 * kMaxAngleChars + 2);

  char* writeValue(char* out, const double* values, std::size_t coordinate) const {
    // Only x and y can be angles; z is written as a fixed-point number even when the destination
    // is in degrees.
    if (coordinate < 2 && m_format.planInDegrees) {
      const AngleAxis axis = coordinate == 0 ? AngleAxis::longitude : AngleAxis::latitude;
      char text[kMaxAngleChars];
      const char* end = writeAngle(text, values[coordinate], m_format.angles, axis);
      // The angle is formed in a local buffer first because writeField may have to quote it for
      // the table's delimiter.
      return writeField(out, std::string_view(text, static_cast<std::size_t>(end - text)),
                        m_format.delimiter);
    }
    return writeFixed(out, values[coordinate], kMetreDecimals);
  }

  RowFormat m_format;
  std::vector<double> m_x, m_y, m_z;
  std::vector<qageocvt::PointStatus> m_status;
  std::vector<std::int64_t> m_lines;
  TextBuffer m_text;                // the rows' text around their coordinates
  std::vector<std::size_t> m_ends;  // the end of each piece, coordinates + 1 per row
  std::vector<std::size_t> m_order;
};

TableSchema convertSchema(const ConvertChain& chain) {
  const bool degrees = chain.sourceInDegrees();
  TableSchema schema;
  schema.columns = {{"x", degrees ? std::optional(AngleAxis::longitude) : std::nullopt},
                    {"y", degrees ? std::optional(AngleAxis::latitude) : std::nullopt},
                    {"z", std::nullopt}};
  // Lets z be missing, so that "x y" rows are accepted; PointBlock::add supplies the height.
  schema.optionalTrailing = 1;
  return schema;
}

std::string inputName(const std::string& input) {
  return isStandardStream(input) ? std::string("standard input") : input;
}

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
  TableSettings table;
  if (!resolveTableOptions(options.table, &table, &error)) return fail(error);
  // The input's angle format also serves the output unless --output-angle-format names another.
  AngleFormat outputAngles = table.angleFormat;
  if (!options.outputAngleFormat.empty()) {
    const auto format = angleFormatNamed(options.outputAngleFormat);
    if (!format) return fail("--output-angle-format must be decimal, packed or dms");
    outputAngles = *format;
  }
  // Tested here because the parser does not insist on --from for this command. Shapefiles have
  // already returned above, so what remains has no other source for its system.
  if (options.from.empty()) return fail("--from is required (only a shapefile's .prj can give it)");
  ConvertChain chain;
  if (!buildConvertChain(options, &chain, &error)) return fail(error);
  // Looks at the option texts rather than the resolved formats, which no longer show whether the
  // user gave one. The test has to follow buildConvertChain, as only the loaded chain knows which
  // side is in degrees.
  const bool anglesGiven = !options.table.angleFormat.empty() || !options.outputAngleFormat.empty();
  if (anglesGiven && !chain.sourceInDegrees() && !chain.destinationInDegrees())
    return fail("--angle-format applies to geodetic coordinates, and neither system is geodetic");

  // Owns only a file opened here. Standard input is used through the plain pointer in, so it is
  // not closed on return.
  std::unique_ptr<FILE, int (*)(FILE*)> input(nullptr, &std::fclose);
  FILE* in = stdin;
  if (!isStandardStream(options.input)) {
    input.reset(std::fopen(options.input.c_str(), "rb"));
    if (!input) return fail("cannot read " + options.input + ": " + std::strerror(errno));
    in = input.get();
  }
  OutputFile out(isStandardStream(options.output) ? std::string() : options.output);
  if (!out.open(&error)) return fail(error);
  const ConvertStats stats = convertPoints(chain, in, table, outputAngles, out, stderr);
  // This return and the next come before commit, so a named output file is not replaced by a
  // partial result.
  if (!stats.refusal.empty())
    return fail(inputName(options.input) + ": " + stats.refusal + "; nothing written");
  if (stats.readError != 0)
    return fail("reading " + inputName(options.input) +
                " failed: " + std::strerror(stats.readError) + "; nothing written");
  if (!out.commit(&error)) return fail(error);
  return conversionResult(stats.converted, stats.failed, "points");
}

ConvertStats convertPoints(const ConvertChain& chain, FILE* in, const TableSettings& table,
                           AngleFormat outputAngles, OutputFile& out, FILE* errors) {
  ConvertStats stats;
  Progress progress(in == stdin ? nullptr : in);
  TextBuffer buffer;
  PointTableReader reader(::fileno(in), table, convertSchema(chain), kMaxInputLine);
  // Created with the first data row, because the delimiter that its RowFormat needs is asked of
  // the reader only then. It stays empty for a table without usable rows.
  std::optional<PointBlock> block;
  bool writeFailed = false;
  // Converts what the block holds and writes the buffer once it is large.
  auto convertBlock = [&] {
    if (block) block->convert(chain, buffer, errors, &stats);
    if (buffer.size() >= kFlushBytes) {
      // A failed write is remembered and reading goes on, so the remaining lines are still checked
      // and reported. The flag is dealt with once, at the end.
      writeFailed |= !out.write(buffer.view());
      buffer.clear();
      progress.update(reader.bytesRead());
    }
  };
  auto lineFails = [&](const std::string& reason) {
    convertBlock();  // the messages keep the order of the lines
    std::fprintf(errors, "geocvt: line %lld: %s\n", static_cast<long long>(reader.lineNumber()),
                 reason.c_str());
    ++stats.failed;
  };
  for (;;) {
    const PointTableReader::Result read = reader.next();
    if (read == PointTableReader::Result::end) break;
    // Returns without converting what the block still holds or writing the buffer, as does the
    // read error below. The counts then cover only the blocks converted so far, and the caller
    // must look at refusal and readError before using them.
    if (read == PointTableReader::Result::refused) {
      stats.refusal = reader.message();
      if (reader.message().starts_with("not a point table"))
        stats.refusal += ": " + std::string(kGdalRoute);
      return stats;
    }
    if (read == PointTableReader::Result::readError) {
      stats.readError = reader.readErrno();
      return stats;
    }
    // Inside the switch, continue goes on to the next line of the input, while break leaves only
    // the switch and takes the row into the block.
    switch (read) {
      case PointTableReader::Result::header:
        // Goes straight into the buffer and past the block, so a header has to come before the
        // rows waiting there.
        buffer.append(reader.record());
        buffer.append(reader.lineEnd());
        continue;
      case PointTableReader::Result::tooLong:
        lineFails("longer than " + std::to_string(kMaxInputLine) + " bytes; skipped");
        continue;
      case PointTableReader::Result::error:
        lineFails(reader.message());
        continue;
      default:
        break;
    }
    if (!block)
      block.emplace(RowFormat{chain.destinationInDegrees(), outputAngles, reader.delimiter()});
    block->add(reader);
    // Tested after each row, so a block never holds more than kBlockPoints rows and its arrays
    // stay within what they reserved.
    if (block->full()) convertBlock();
  }
  // Converts the rows left over from the last full block. The write below follows whatever the
  // buffer's size, so the threshold in convertBlock is not needed here.
  if (block) block->convert(chain, buffer, errors, &stats);
  writeFailed |= !out.write(buffer.view());
  if (writeFailed) {
    std::fprintf(errors, "geocvt: writing the output failed\n");
    // Without its output no point counts as converted: 10 converted and 2 failed become 0 and 12.
    // The sum must come before the reset.
    stats.failed += stats.converted;
    stats.converted = 0;
  }
  return stats;
}

void addConvertCommand(CLI::App& app, int* exitCode) {
  // Shared with the callback, which runs during the parse, after this function has returned. The
  // parser's references into the options stay valid because the callback holds the object.
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* cmd = app.add_subcommand(
      "convert",
      "Convert points from one coordinate system to another.\n"
      "Input is a point table: lines \"ID x y z\" or \"x y z\" (blanks, tabs or commas between "
      "fields, '#' starts a comment), \"x y\" without height, or a CSV with a header and "
      "other columns, whose coordinates --columns chooses. The table comes out as it went in "
      "(header, other columns, delimiter), its coordinates converted: metres to 0.1 mm, "
      "degrees to 1e-10 (or as --angle-format says); a point that fails is reported by its "
      "line and left out. Files of other GIS formats are refused: convert them with GDAL's "
      "ogr2ogr and geocvt proj (see the README).\n"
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
  // addChainOptions makes --from required for every command that uses it. It is lifted here for
  // shapefiles, and runConvert asks for it again for point tables.
  cmd->get_option("--from")->required(false);
  cmd->add_flag("--ignore-prj", options->ignorePrj,
                "Convert a shapefile from --from even when its .prj names another system");
  addTableOptions(cmd, &options->table,
                  "The coordinate columns, by header name or number from 1: x,y (no height), "
                  "x,y,z, or ID,x,y,z (--columns E,N,H; --columns name,lon,lat,h; --columns "
                  "2,3,4); the other columns pass through");
  cmd->add_option("--output-angle-format", options->outputAngleFormat,
                  "Geodetic angles of the output, when they differ from --angle-format: "
                  "decimal, packed or dms");
  cmd->add_option("-i,--input", options->input, "Point table to read; - or none: standard input");
  cmd->add_option("-o,--output", options->output,
                  "File to write, replaced only when complete; - or none: standard output "
                  "(a pipe, terminal or /dev/stdout is written directly)");
  cmd->callback([options, exitCode] { *exitCode = runConvert(*options); });
}

}  // namespace geocvt
