/*
 * Builds the conversion chain, opens the input and converts its shapes in memory before anything
 * is copied to the output set. The chain is adjusted once the input's shape type is known, because
 * height steps are dropped for shapes without Z. The attribute table and the code page file are
 * copied from the input unchanged. A failure before output.commit returns early and leaves the set
 * uncommitted.
 */
#include "ShapefileCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "ExitCode.h"
#include "OutputFile.h"
#include "OutputFileSet.h"
#include "ShapefileConvert.h"
#include "ShapefileInput.h"
#include "ShapefileProjection.h"
#include "ShapefileSource.h"
#include "ShapelibMemoryFiles.h"

namespace geocvt {
namespace {

// Appends the bytes of the file at path to out.
bool copyInto(const std::string& path, OutputFile& out, std::string* error) {
  std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string buffer(1 << 16, '\0');
  std::size_t n = 0;
  // A failed write still returns true, so that false and *error stand for trouble with the input
  // alone.
  while ((n = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
    if (!out.write(std::string_view(buffer.data(), n))) return true;  // commit reports it
  if (std::ferror(in.get())) {
    *error = "reading " + path + " failed";
    return false;
  }
  return true;
}

}  // namespace

int runShapefileConvert(const ConvertOptions& options) {
  std::string error;
  ConvertChain chain;
  ConvertOptions resolved = options;
  if (!resolveShapefileSource(&resolved, &error)) return fail(error);
  if (!buildConvertChain(resolved, &chain, &error)) return fail(error);
  ShapefileInput input;
  if (!input.open(options.input, &error)) return fail(error);
  if (!options.geoid.empty() && !shapeTypeHasZ(input.shapeType())) {
    // The height step comes last and has no height to correct here: a vertex
    // outside the grid would fail for nothing.
    std::fprintf(stderr, "geocvt: the shapes have no Z: --geoid does not apply to them\n");
    // The geoid may already be part of the built transformer, so the chain is built again from
    // options without it; clearing a field of the chain, as for heightFit below, would not be
    // enough to go by.
    ConvertOptions flat = resolved;
    flat.geoid.clear();
    flat.height.clear();
    if (!buildConvertChain(flat, &chain, &error)) return fail(error);
  }
  if (chain.heightFit && !shapeTypeHasZ(input.shapeType())) {
    std::fprintf(stderr, "geocvt: the shapes have no Z: --height-fit does not apply to them\n");
    chain.heightFit.reset();
  }
  const ShapefileFiles& read = input.files();
  // This runs before any output is opened: the .dbf and .cpg are still to be copied from the
  // input, and the commit would replace the input's own files.
  for (const char* extension : {"shp", "shx", "dbf", "cpg", "prj"}) {
    const std::string written = shapefileSibling(options.output, extension);
    for (const std::string* member : {&read.shp, &read.shx, &read.dbf, &read.cpg})
      if (sameFile(written, *member))
        return fail(written + " is " + *member +
                    " of the input: write the result to another "
                    "shapefile");
  }

  // Empty when there is no standard description; then no .prj is written.
  const std::string projection = standardProjection(chain.destination, chain.destinationDefinition);
  // Every member is written before any replaces its old one; a .cpg or .prj
  // left from an earlier output would describe this one wrongly and goes with
  // the commit.
  OutputFileSet output;
  // file points into output, so output has to outlive the list and keep earlier files in place
  // while more are added.
  struct Member {
    std::string extension;
    OutputFile* file;
  };
  std::vector<Member> members;
  for (const char* extension : {"shp", "shx", "dbf", "cpg", "prj"}) {
    const std::string e = extension;
    const std::string path = shapefileSibling(options.output, e);
    if ((e == "cpg" && input.files().cpg.empty()) || (e == "prj" && projection.empty()))
      output.removeWithCommit(path);
    else
      members.push_back({e, &output.add(path)});
  }
  // Opened ahead of the conversion, so an output that cannot be opened is reported before the work
  // on the shapes is done.
  if (!output.open(&error)) return fail(error);

  ShapelibMemoryFiles shapes;
  ShapefileStats stats;
  // convertShapes closes its shapelib handle before it returns, which completes the headers and
  // the index; contents may be taken only after that.
  if (!convertShapes(chain, input, shapes, stderr, &stats, &error))
    return fail(error + "; nothing written");
  // Copying the .dbf as it is keeps rows and shapes paired, since a failed shape leaves a null
  // shape in its place and no record is dropped.
  for (const Member& member : members) {
    bool copied = true;
    if (member.extension == "shp" || member.extension == "shx")
      member.file->write(shapes.contents(member.extension));
    else if (member.extension == "dbf")
      copied = copyInto(input.files().dbf, *member.file, &error);
    else if (member.extension == "cpg")
      copied = copyInto(input.files().cpg, *member.file, &error);
    else
      member.file->write(projection);
    if (!copied) return fail(error + "; nothing written");
  }
  if (!output.commit(&error)) return fail(error);
  return conversionResult(stats.converted, stats.failed, "shapes");
}

}  // namespace geocvt
