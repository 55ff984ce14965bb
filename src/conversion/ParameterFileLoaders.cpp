/*
 * Reads coordinate systems, seven parameters and height grids from files into the library's
 * converters, with checks around the library's own loading. Each loader returns false with *error
 * set when it refuses a file. The outputs are to be used only after true, since a converter may
 * already have been loaded when a later check refuses.
 */
#include "conversion/ParameterFileLoaders.h"

#include "datum/Par7FileCheck.h"
#include "geocvt/GeoCvtSection.h"
#include "geocvt/LambertParallels.h"
#include "geocvt/ParameterSetCheck.h"
#include "platform/FileIo.h"
#include "platform/IniDocument.h"

namespace qageocvt {

bool loadCoordinateSystem(const std::string& path, CQaGeoCvt* cvt, std::string* error,
                          StandardParallels* lambertParallels) {
  if (!pathExists(path.c_str())) {
    *error = "coordinate-system file " + path + " does not exist";
    return false;
  }
  const auto doc = IniDocument::read(path);
  // The order matters: the section is looked for first, so Load4File is not run on a file that
  // lacks it.
  if (!doc || !doc->hasSection("GeoCvtInf") || !cvt->Load4File(path.c_str())) {
    *error = "coordinate-system file " + path +
             " is not a parameter file with a [GeoCvtInf] section (or its path is longer "
             "than 255 characters)";
    return false;
  }
  // Load4File succeeding is not enough, so the values themselves are checked here and the message
  // names the key at fault.
  if (const auto problem = coordinateSystemFileProblem(path.c_str())) {
    *error = "coordinate-system file " + path + ": " + problem->key + ": " + problem->reason;
    return false;
  }
  const GeoCvtSection section = readGeoCvtSection(*doc);
  // Has to follow Load4File, which fills the same converter; the parallels are then set from the
  // degrees read from the section.
  setLambertParallelsAsWritten(cvt, section.stdPar1Deg, section.stdPar2Deg);
  // Packing and unpacking hands the caller the parallels as they come out of the packed form, not
  // the bare numbers of the file.
  if (lambertParallels != nullptr)
    *lambertParallels =
        unpackParallels(packParallelsAsWritten(section.stdPar1Deg, section.stdPar2Deg));
  return true;
}

bool loadDatumParameters(const std::string& path, DatumParameters* parameters, std::string* error) {
  const Par7FileReading reading = readPar7FileStrictly(path.c_str());
  if (!reading.values) {
    *error = "seven-parameter file " + path + ": " + reading.problem;
    return false;
  }
  const Par7Values& v = *reading.values;
  parameters->par7.Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  // A missing or unusable record or centre does not fail the load. The problem texts travel along,
  // and chooseDatumDirection later refuses parameters without a record unless a direction is
  // requested.
  parameters->record = reading.record.record;
  parameters->recordProblem = reading.record.problem;
  parameters->centre = reading.centre.centre;
  parameters->centreProblem = reading.centre.problem;
  parameters->name = path;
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
  // Load4File can report success and still leave no values, so the pointer is tested; the other
  // outputs are there only because the call takes them.
  if (values == nullptr) {
    *error = "height grid " + path + " holds no complete grid";
    return false;
  }
  return true;
}

}  // namespace qageocvt
