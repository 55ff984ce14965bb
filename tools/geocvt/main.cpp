// geocvt: the QaGeoCvt64 conversion chain on point files.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <new>
#include <string>

#include "ConvertCommand.h"
#include "CrsCommand.h"
#include "ExitCode.h"
#include "GridCommand.h"
#include "HeightFitCommand.h"
#include "Par7Command.h"
#include "PlaneCommand.h"
#include "ProjCommand.h"
#include "SignalCleanup.h"
#include "UsageError.h"
#include "platform/Version.h"

int main(int argc, char** argv) {
  // Every named temporary of the run goes when a signal ends it, the library's
  // saves (grid build, par7 solve -o) included.
  const geocvt::SignalCleanup cleanup;
  CLI::App app{"geocvt: geodetic coordinate conversion on point files"};
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("geocvt ") + qageocvt::kVersion);
  int exitCode = geocvt::kAllConverted;
  geocvt::addConvertCommand(app, &exitCode);
  geocvt::addPar7Command(app, &exitCode);
  geocvt::addPlaneCommand(app, &exitCode);
  geocvt::addGridCommand(app, &exitCode);
  geocvt::addHeightFitCommand(app, &exitCode);
  geocvt::addProjCommand(app, &exitCode);
  geocvt::addCrsCommand(app, &exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (geocvt::answerParseError(app, e) != 0) return geocvt::kUsageOrFileError;
    if (!std::cout.flush()) return geocvt::fail("writing standard output failed");
    return 0;
  } catch (const std::bad_alloc&) {
    // The command's output was never committed: an old output file stays.
    return geocvt::fail("out of memory; nothing written");
  }
  // What a command printed is its result: losing it is a failure of the run.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return geocvt::fail("writing standard output failed");
  return exitCode;
}
