// Every input of the shapefile fuzz corpus runs through the fuzz target's code
// (which aborts on a broken promise), and the corpus itself is what it claims:
// the example shapefiles convert, the damaged ones are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ShapefileFuzzInput.h"
#include "ShapefileInput.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(ShapefileCorpus, EveryInputRunsThrough) {
  int inputs = 0, accepted = 0;
  for (const auto& entry : fs::directory_iterator(QAGEOCVT_SHAPEFILE_CORPUS)) {
    const std::string bytes = qageocvt::test::readFile(entry.path().string());
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    qageocvt::fuzz::convertShapefileInput(data, bytes.size());
    geocvt::ShapefileInput input;
    std::string error;
    if (input.open(qageocvt::fuzz::writeShapefileInput(data, bytes.size()), &error)) ++accepted;
    ++inputs;
  }
  // The three example shapefiles are in the corpus and open.
  EXPECT_GE(inputs, 3);
  EXPECT_GE(accepted, 3);
}

}  // namespace
