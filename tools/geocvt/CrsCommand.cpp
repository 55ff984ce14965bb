/*
 * Loads the named system, has the registry describe it and prints or writes the chosen form.
 * addCrsCommand binds the command line to a shared CrsOptions, and runCrs runs from the command's
 * callback. The .gcd text comes instead from gcdText, which saves the conversion object to a
 * temporary file, reads it back and compares the two systems. The output is opened after the text
 * is complete, so a form that cannot be given leaves the destination unopened.
 */
#include "CrsCommand.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ConvertChain.h"
#include "ExitCode.h"
#include "OutputFile.h"
#include "conversion/ParameterFileLoaders.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "platform/FileIo.h"
#include "registry/SystemInput.h"
#include "registry/SystemToProj.h"

namespace geocvt {
namespace {

enum class Form { summary, wkt, esriWkt, projString, projJson, gcd };

struct CrsOptions {
  std::string system;
  Form form = Form::summary;
  std::string output;  // empty: standard output
};

// The .gcd text Save2File writes for cvt, through a file in a folder of our own.
bool gcdText(const CQaGeoCvt& cvt, std::string* text, std::string* error) {
  // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X in place, so folder
  // holds the real name afterwards.
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/geocvt-crs-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) {
    *error = "cannot make a temporary folder under " + folder.substr(0, folder.rfind('/'));
    return false;
  }
  const std::string path = folder + "/system.gcd";
  CQaGeoCvt copy = cvt;
  const bool saved = copy.Save2File(path.c_str()) == 1;
  const qageocvt::FileReadResult file = qageocvt::readWholeFile(path, 1 << 20);
  // The file keeps angles to 1e-6 degrees and the Lambert parallels to 0.001:
  // a system it cannot hold is refused rather than written approximately.
  CQaGeoCvt back;
  std::string ignored;
  // The short circuit reads the file back only after a successful save; sameSystem then compares
  // the reloaded system with the one asked for, not with the copy.
  const bool exact = saved && qageocvt::loadCoordinateSystem(path, &back, &ignored) &&
                     qageocvt::sameSystem(cvt, back);
  ::unlink(path.c_str());
  ::rmdir(folder.c_str());
  // File and folder are already unlinked at this point, so the refusals below need no cleanup of
  // their own, and the text is handed over from memory.
  if (!saved || file.status != qageocvt::FileReadStatus::ok) {
    *error = "cannot write the coordinate-system file";
    return false;
  }
  if (!exact) {
    *error = qageocvt::describeSystem(cvt) +
             " cannot be written as a coordinate-system file exactly (it keeps angles to "
             "0.000001\u00b0); nothing written";
    return false;
  }
  *text = file.contents;
  return true;
}

int runCrs(const CrsOptions& options) {
  std::string error;
  qageocvt::ConversionSystem system;
  if (!qageocvt::loadSystem(options.system, &system, &error)) return fail(error);
  const CQaGeoCvt& cvt = system.cvt;
  const auto description = qageocvt::describeInRegistry(cvt, system.definition, &error);
  if (!description) return fail(error);
  // An empty code is no error: the line then reads "no EPSG code", two spaces and the name.
  const std::string identification =
      (description->code.empty() ? std::string("no EPSG code") : description->code) + "  " +
      description->name;

  std::string text;
  switch (options.form) {
    case Form::summary:
      text = identification + "\n" + "as converted: " + qageocvt::describeSystem(cvt) + "\n";
      break;
    case Form::wkt:
      text = description->wkt2 + "\n";
      break;
    case Form::esriWkt:
      if (description->esriWkt.empty())
        return fail(description->name +
                    " has no ESRI WKT form (ESRI WKT1 has no geocentric "
                    "systems)");
      text = description->esriWkt + "\n";
      break;
    case Form::projString:
      text = description->projString + "\n";
      break;
    case Form::projJson:
      text = description->projJson + "\n";
      break;
    case Form::gcd:
      if (!gcdText(cvt, &text, &error)) return fail(error);
      break;
  }
  // A definition on standard output stays clean for redirection; which system it
  // is goes to standard error.
  if (options.form != Form::summary) std::fprintf(stderr, "geocvt: %s\n", identification.c_str());
  OutputFile out(options.output);
  if (!out.open(&error)) return fail(error);
  out.write(text);
  if (!out.commit(&error)) return fail(error);
  return kAllConverted;
}

}  // namespace

void addCrsCommand(CLI::App& app, int* exitCode) {
  // The parser keeps references to these fields and parses after this function has returned; the
  // callbacks' shared pointers keep them alive until then.
  auto options = std::make_shared<CrsOptions>();
  CLI::App* cmd = app.add_subcommand(
      "crs",
      "Show a coordinate system as geocvt reads it, with its EPSG code when a registered system "
      "is identical, or write it as WKT2, ESRI WKT, a PROJ string, PROJJSON or a .gcd file.");
  cmd->add_option("SYSTEM", options->system, std::string("The system: ") + kSystemForms)
      ->required();
  // The callbacks outlive this lambda, so they copy form and the shared pointer rather than refer
  // to them.
  auto flag = [&](const char* name, Form form, const char* help) {
    return cmd->add_flag_callback(
        name, [options, form] { options->form = form; }, help);
  };
  CLI::Option* forms[] = {
      flag("--wkt", Form::wkt, "Print WKT2 (2019)"),
      flag("--wkt-esri", Form::esriWkt, "Print ESRI WKT1, as a shapefile's .prj holds it"),
      flag("--proj", Form::projString, "Print a PROJ string"),
      flag("--json", Form::projJson, "Print PROJJSON"),
      flag("--gcd", Form::gcd, "Print the coordinate-system file (.gcd, [GeoCvtInf])")};
  // excludes is set for both orders of each pair, 20 calls for five flags, so two forms together
  // are refused and runCrs sees at most one choice.
  for (CLI::Option* a : forms)
    for (CLI::Option* b : forms)
      if (a != b) a->excludes(b);
  cmd->add_option("-o,--output", options->output, "Write to this file, not standard output");
  cmd->callback([options, exitCode] { *exitCode = runCrs(*options); });
}

}  // namespace geocvt
