// Fuzzes a whole "geocvt convert" run on a fuzzed point file: the example
// Beijing54 Gauss-Kruger points to WGS84 UTM 50N through the example seven
// parameters, into a temporary output file.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ConvertCommand.h"
#include "FuzzExamples.h"
#include "FuzzInputFile.h"

namespace {

struct OutputPath {
  std::string path;
  OutputPath() : path(qageocvt::fuzz::writeInputFile(nullptr, 0) + ".out") {}
  ~OutputPath() { ::unlink(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const OutputPath output;
  geocvt::ConvertOptions options;
  options.from = qageocvt::fuzz::examplePath("beijing54-gk20.gcd");
  options.to = qageocvt::fuzz::examplePath("wgs84-utm50n.gcd");
  options.par7 = qageocvt::fuzz::examplePath("beijing54-to-wgs84.par7.gcd");
  options.input = qageocvt::fuzz::writeInputFile(data, size);
  options.output = output.path;
  const int status = geocvt::runConvert(options);
  // The examples load and the output is writable: every run converts or fails points.
  if (status != geocvt::kAllConverted && status != geocvt::kSomePointsFailed) std::abort();
  if (::access(output.path.c_str(), R_OK) != 0) std::abort();
  return 0;
}
