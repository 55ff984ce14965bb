#include "ShapefileCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <memory>

#include "ExitCode.h"
#include "OutputFile.h"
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

  const std::string projection = standardProjection(chain.destination, chain.destinationDefinition);
  struct Member {
    Member(std::string e, const std::string& path) : extension(std::move(e)), file(path) {}
    std::string extension;
    OutputFile file;
  };
  std::list<Member> members;  // OutputFile stays put
  for (const char* extension : {"shp", "shx", "dbf", "cpg", "prj"}) {
    const std::string e = extension;
    if ((e == "cpg" && input.files().cpg.empty()) || (e == "prj" && projection.empty())) continue;
    members.emplace_back(e, shapefileSibling(options.output, e));
  }
  for (Member& member : members)
    if (!member.file.open(&error)) return fail(error);

  ShapelibMemoryFiles shapes;
  ShapefileStats stats;
  if (!convertShapes(*chain.transformer, input, shapes, stderr, &stats, &error))
    return fail(error + "; nothing written");
  for (Member& member : members) {
    bool copied = true;
    if (member.extension == "shp" || member.extension == "shx")
      member.file.write(shapes.contents(member.extension));
    else if (member.extension == "dbf")
      copied = copyInto(input.files().dbf, member.file, &error);
    else if (member.extension == "cpg")
      copied = copyInto(input.files().cpg, member.file, &error);
    else
      member.file.write(projection);
    if (!copied) return fail(error + "; nothing written");
  }
  for (Member& member : members)
    if (!member.file.commit(&error)) return fail(error);
  // A .cpg or .prj left from an earlier output would describe this one wrongly.
  for (const char* extension : {"cpg", "prj"}) {
    const std::string stale = shapefileSibling(options.output, extension);
    bool written = false;
    for (const Member& member : members) written |= member.extension == extension;
    if (!written && ::unlink(stale.c_str()) != 0 && errno != ENOENT)
      return fail("cannot remove the old " + stale + ": " + std::strerror(errno));
  }
  return conversionResult(stats.converted, stats.failed, "shapes");
}

}  // namespace geocvt
