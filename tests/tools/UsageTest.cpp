// geocvt's answers to a command line: --version, and an option no command has,
// named as such rather than hidden behind the options the command misses.
#include <gtest/gtest.h>

#include <string>

#include "RunTool.h"

using qageocvt::test::runGeocvtLine;
using qageocvt::test::ToolResult;

namespace {

TEST(GeocvtUsage, VersionIsTheProjects) {
  const ToolResult run = runGeocvtLine("--version");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // CMakeLists.txt's project(... VERSION), as the build passes it to this test.
  EXPECT_EQ(run.out, "geocvt " QAGEOCVT_PROJECT_VERSION "\n");
}

TEST(GeocvtUsage, AnUnknownOptionIsNamedBeforeWhatTheCommandMisses) {
  const struct {
    const char* line;
    const char* said;
  } rows[] = {
      {"convert -f x.gcd", "geocvt convert: -f is not an option; see geocvt convert --help"},
      {"convert --from a.gcd --to b.gcd --bogus=3", "geocvt convert: --bogus is not an option"},
      {"convert x.gcd -t y.gcd", "geocvt convert: -t is not an option"},
      {"convert x.gcd", "geocvt convert: unexpected argument x.gcd"},
      {"grid plot g.grd --palete cividis", "geocvt grid plot: --palete is not an option"},
      {"par7 solve --inputt p.gcp", "geocvt par7 solve: --inputt is not an option"},
      {"--bogus crs EPSG:4326", "geocvt crs: --bogus is not an option"},
  };
  for (const auto& row : rows) {
    const ToolResult run = runGeocvtLine(row.line);
    EXPECT_EQ(run.exitCode, 2) << row.line;
    EXPECT_NE(run.err.find(row.said), std::string::npos) << row.line << ": " << run.err;
    EXPECT_EQ(run.err.find("is required"), std::string::npos) << row.line << ": " << run.err;
  }
}

}  // namespace
