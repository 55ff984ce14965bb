// Fuzzes a whole "geocvt convert" run on a fuzzed point table: the example
// Beijing54 Gauss-Kruger points to WGS84 UTM 50N through the example seven
// parameters, into a temporary output file. A run converts or fails points and
// writes its output, or refuses the input and writes nothing.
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
  ::unlink(output.path.c_str());
  const int status = geocvt::runConvert(options);
  const bool written = ::access(output.path.c_str(), R_OK) == 0;
  if (status == geocvt::kUsageOrFileError) {
    if (written) std::abort();  // a refused input leaves no output
  } else if ((status != geocvt::kAllConverted && status != geocvt::kSomePointsFailed) || !written) {
    std::abort();
  }
  return 0;
}
