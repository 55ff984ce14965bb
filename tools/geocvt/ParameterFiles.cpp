#include "ParameterFiles.h"

#include "platform/FileIo.h"
#include "platform/IniDocument.h"

namespace geocvt {

bool loadCoordinateSystem(const std::string& path, CQaGeoCvt* cvt, std::string* error) {
  if (!qageocvt::pathExists(path.c_str())) {
    *error = "coordinate-system file " + path + " does not exist";
    return false;
  }
  const auto doc = qageocvt::IniDocument::read(path);
  if (!doc || !doc->hasSection("GeoCvtInf") || !cvt->Load4File(path.c_str())) {
    *error = "coordinate-system file " + path +
             " is not a parameter file with a [GeoCvtInf] section (or its path is longer "
             "than 255 characters)";
    return false;
  }
  return true;
}

bool loadPar7(const std::string& path, CQaPar7Cvt* par7, std::string* error) {
  const char* name = path.c_str();
  if (!qageocvt::pathExists(name)) {
    *error = "seven-parameter file " + path + " does not exist";
    return false;
  }
  if (qageocvt::firstNonBlankIs(name, '[')) {
    const auto doc = qageocvt::IniDocument::read(path);
    if (!doc || !doc->hasSection("Param7Inf")) {
      *error = "seven-parameter file " + path + " has no [Param7Inf] section";
      return false;
    }
  }
  if (!par7->Load4File(name)) {
    *error = "seven-parameter file " + path +
             " cannot be read (unreadable, over 16 MiB, or a binary file shorter than 192 bytes)";
    return false;
  }
  return true;
}

bool loadHeightGrid(const std::string& path, CQaAltCvt* grid, std::string* error) {
  if (grid->Load4File(path.c_str()) != 1) {
    *error = "cannot read height grid " + path +
             " (missing, unreadable, or a path longer than 255 characters)";
    return false;
  }
  double lon0, lat0, dLon, dLat;
  int nLon, nLat;
  float* values = nullptr;
  grid->Get_Cvt_Par(&lon0, &lat0, &dLon, &dLat, &nLon, &nLat, &values);
  if (values == nullptr) {
    *error = "height grid " + path + " holds no complete grid";
    return false;
  }
  return true;
}

}  // namespace geocvt
