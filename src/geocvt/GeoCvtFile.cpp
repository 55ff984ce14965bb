// The coordinate-system parameter file: INI section "GeoCvtInf", angles in
// degrees, the Lambert parallels and flattening in keys of their own.
#include <qageocvt/QaGeoCvt.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geocvt/GeoConstants.h"
#include "geocvt/GeoCvtSection.h"
#include "geocvt/ParallelPacking.h"
#include "platform/FileIo.h"
#include "platform/FixedText.h"
#include "platform/IniDocument.h"
#include "platform/WinFormat.h"

using namespace qageocvt;

namespace {

// A height-file name that does not exist is looked for beside the parameter file:
// the parameter file's folder followed by the name's last component. A name with
// no folder part is left alone; a parameter file with no folder part means the
// current folder, so the name's last component is used on its own.
std::string heightFileBeside(const std::string& heightFile, const std::string& parameterFile) {
  const std::size_t nameSep = lastSeparator(heightFile);
  if (heightFile.empty() || pathExists(heightFile.c_str()) || nameSep == std::string::npos)
    return heightFile;
  const std::size_t folderSep = lastSeparator(parameterFile);
  const std::string folder =
      folderSep == std::string::npos ? std::string() : parameterFile.substr(0, folderSep + 1);
  return folder + heightFile.substr(nameSep + 1);
}

bool fitsTextMember(const char* path) {
  return path != nullptr && std::strlen(path) < static_cast<std::size_t>(CQaGeoCvt::kTextCapacity);
}

}  // namespace

int CQaGeoCvt::Load4File(const char* path) {
  if (!fitsTextMember(path) || !pathExists(path) || !firstNonBlankIs(path, '[')) return 0;
  const auto doc = IniDocument::read(path);
  if (!doc) return 0;
  const GeoCvtSection section = readGeoCvtSection(*doc);
  const int ellipsoid = section.ellipsoid;
  const int projection = section.projection;
  double a = section.a;
  double b = section.b;
  double scale = section.scale;
  GetEplsDefPar(ellipsoid, &a, &b, nullptr);
  GetProjDefPar(projection, &scale);
  if (projection == kProjLambert) {
    b = section.lambertF;
    scale = packParallels(section.stdPar1Deg, section.stdPar2Deg);
  }
  const std::string heightPath = heightFileBeside(section.heightFile, path);
  Set_Cvt_Par(ellipsoid, projection, a, b, section.oriLatDeg * kDegToRad,
              section.cenMeriDeg * kDegToRad, section.falseEasting, section.falseNorthing, scale,
              section.elevationId, heightPath.c_str());
  copyText(m_filePath, path);
  return 1;
}

int CQaGeoCvt::Save2File(const char* path) {
  if (!fitsTextMember(path)) return 0;
  auto doc = IniDocument::read(path);
  if (!doc) return 0;

  int ellipsoid = 0, projection = 0, elevationId = 0;
  double a = 0, b = 0, oriLat = 0, cenMeri = 0, falseEasting = 0, falseNorthing = 0, scale = 0;
  char heightFile[kTextCapacity] = {};
  Get_Cvt_Par(&ellipsoid, &projection, &a, &b, &oriLat, &cenMeri, &falseEasting, &falseNorthing,
              &scale, &elevationId, heightFile);
  oriLat *= kRadToDeg;
  cenMeri *= kRadToDeg;
  const bool lambert = projection == kProjLambert;

  auto put = [&doc](const Key& key, const std::string& value) {
    doc->setValue(kGeoCvtSection, key.name, value);
  };
  put(kEllipsoid, std::to_string(ellipsoid));
  put(kProjectid, std::to_string(projection));
  put(kEllipsoA, formatFixed(a, 6));
  if (!lambert) put(kEllipsoB, formatFixed(b, 6));
  if (!lambert) put(kProjectScale, formatFixed(scale, 15));
  put(kProjectHemi, std::to_string(falseNorthing == kSouthFalseNorthing ? 0 : 1));
  put(kProjectOriLat, formatFixed(oriLat, 6));
  put(kProjectCenMeri, formatFixed(cenMeri, 6));
  put(kProjectFalseNor, formatFixed(falseNorthing, 6));
  put(kProjectFalseEas, formatFixed(falseEasting, 6));
  put(kProjectZoneNo, "0");
  put(kElevationid, std::to_string(elevationId));
  put(kElevationHeiAdj, heightFile);
  if (lambert) {
    const StandardParallels parallels = unpackParallels(scale);
    put(kLambertFInvs, formatFixed(b, 15));
    put(kLambertStdPar1, formatFixed(parallels.first, 3));
    put(kLambertStdPar2, formatFixed(parallels.second, 3));
  }
  if (!doc->writeTo(path)) return 0;
  copyText(m_filePath, path);
  return 1;
}
