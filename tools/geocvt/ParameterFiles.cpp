/*
 * Loads each kind of parameter file through the library, with checks around the load that turn a
 * doubtful file into a refusal. The first failed check sets *error, with the path in it, and
 * returns false. Some checks run after the load, so on false the caller's object may already be
 * filled and should not be used.
 */
#include "ParameterFiles.h"

#include "datum/Par7FileCheck.h"
#include "geocvt/GeoCvtSection.h"
#include "geocvt/LambertParallels.h"
#include "geocvt/ParameterSetCheck.h"
#include "platform/FileIo.h"
#include "platform/IniDocument.h"

namespace geocvt {

bool loadCoordinateSystem(const std::string& path, CQaGeoCvt* cvt, std::string* error,
                          qageocvt::StandardParallels* lambertParallels) {
  if (!qageocvt::pathExists(path.c_str())) {
    *error = "coordinate-system file " + path + " does not exist";
    return false;
  }
  const auto doc = qageocvt::IniDocument::read(path);
  // The load comes last in this test, so a file without the section never reaches the converter.
  if (!doc || !doc->hasSection("GeoCvtInf") || !cvt->Load4File(path.c_str())) {
    *error = "coordinate-system file " + path +
             " is not a parameter file with a [GeoCvtInf] section (or its path is longer "
             "than 255 characters)";
    return false;
  }
  if (const auto problem = qageocvt::coordinateSystemFileProblem(path.c_str())) {
    *error = "coordinate-system file " + path + ": " + problem->key + ": " + problem->reason;
    return false;
  }
  const qageocvt::GeoCvtSection section = qageocvt::readGeoCvtSection(*doc);
  // Sets the parallels from the degrees in the file's text, so it has to come after the load. The
  // caller's copy goes through the same packing and back.
  qageocvt::setLambertParallelsAsWritten(cvt, section.stdPar1Deg, section.stdPar2Deg);
  if (lambertParallels != nullptr)
    *lambertParallels = qageocvt::unpackParallels(
        qageocvt::packParallelsAsWritten(section.stdPar1Deg, section.stdPar2Deg));
  return true;
}

bool loadPar7(const std::string& path, CQaPar7Cvt* par7, std::string* error) {
  const qageocvt::Par7FileReading reading = qageocvt::readPar7FileStrictly(path.c_str());
  if (!reading.values) {
    *error = "seven-parameter file " + path + ": " + reading.problem;
    return false;
  }
  const qageocvt::Par7Values& v = *reading.values;
  par7->Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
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
  // A load that reports success is not proof of a grid: a values pointer that is still null means
  // there is none.
  float* values = nullptr;
  grid->Get_Cvt_Par(&lon0, &lat0, &dLon, &dLat, &nLon, &nLat, &values);
  if (values == nullptr) {
    *error = "height grid " + path + " holds no complete grid";
    return false;
  }
  return true;
}

}  // namespace geocvt
