/*
 * Guards the files of a solve run: the early checks on its arguments, the test whether an output
 * file can take a section, and the save itself with its exit status.
 */
#include "ParameterOutput.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "ExitCode.h"
#include "OutputFile.h"

#include "platform/FileIo.h"
#include "platform/IniDocument.h"

namespace geocvt {

bool isTextOrNew(const std::string& path) {
  const char* name = path.c_str();
  if (!qageocvt::pathExists(name)) return true;
  const qageocvt::FileReadResult file =
      qageocvt::readWholeFile(path, qageocvt::IniDocument::kMaxFileSize);
  // A file that exists but cannot be read whole, or exceeds the size limit, counts as unsuitable.
  if (file.status != qageocvt::FileReadStatus::ok) return false;
  return file.contents.find_first_not_of(" \t\r\n") == std::string::npos ||
         qageocvt::firstNonBlankIs(name, '[');
}

std::optional<int> refuseSolveFiles(double criticalValue, const std::string& points,
                                    const std::string& output) {
  // NaN fails the comparison and infinity fails isfinite, so both are refused along with zero and
  // negative values.
  if (!(criticalValue > 0 && std::isfinite(criticalValue)))
    return fail("--critical-value must be a positive finite number");
  // The parameters may join a coordinate-system file (its other sections are
  // kept), but not replace the control points they come from.
  if (!output.empty() && sameFile(points, output))
    return fail(output + " is the control-point file " + points +
                ": write the parameters to another file");
  return std::nullopt;
}

int writeOutput(const std::string& output, const std::function<bool()>& save) {
  // Cleared so that an error left by an earlier call is not reported as the reason for this one.
  // If save() fails without setting errno, the message gives no reason.
  errno = 0;
  if (!output.empty() && !save())
    return fail("cannot write the parameters into " + output +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
  return kAllConverted;
}

std::string fileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

}  // namespace geocvt
