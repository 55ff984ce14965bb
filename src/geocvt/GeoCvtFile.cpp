// The coordinate-system parameter file: INI section "GeoCvtInf", angles in
// degrees, the Lambert parallels and flattening in keys of their own.
#include <qageocvt/QaGeoCvt.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "geocvt/GeoConstants.h"
#include "geocvt/ParallelPacking.h"
#include "platform/FileIo.h"
#include "platform/FixedText.h"
#include "platform/IniDocument.h"
#include "platform/WinFormat.h"

using namespace qageocvt;

namespace {

constexpr const char* kSection = "GeoCvtInf";
constexpr std::size_t kValueBuffer = 256;  // at most 255 characters of a value are used

struct Key {
  const char* name;
  const char* defaultValue;
};

constexpr Key kEllipsoid{"Ellipsoid", "0"};
constexpr Key kProjectid{"Projectid", "3"};
constexpr Key kEllipsoA{"EllipsoA", "0"};
constexpr Key kEllipsoB{"EllipsoB", "0"};
constexpr Key kProjectScale{"ProjectScale", "0"};
constexpr Key kProjectHemi{"ProjectHemi", "1"};
constexpr Key kProjectOriLat{"ProjectOriLat", "0"};
constexpr Key kProjectCenMeri{"ProjectCenMeri", "0"};
constexpr Key kProjectFalseNor{"ProjectFalseNor", "0"};
constexpr Key kProjectFalseEas{"ProjectFalseEas", "0"};
constexpr Key kProjectZoneNo{"ProjectZoneNo", "0"};
constexpr Key kElevationid{"Elevationid", "0"};
constexpr Key kElevationHeiAdj{"ElevationHeiAdj", ""};
constexpr Key kLambertFInvs{"LambertFInvs", "0.00335281066474748"};
constexpr Key kLambertStdPar1{"LambertStdPar1", "40"};
constexpr Key kLambertStdPar2{"LambertStdPar2", "50"};

class SectionReader {
 public:
  explicit SectionReader(const IniDocument& doc) : m_doc(doc) {}
  std::string text(const Key& key) const {
    return m_doc.valueOr(kSection, key.name, key.defaultValue, kValueBuffer);
  }
  int integer(const Key& key) const { return std::atoi(text(key).c_str()); }
  double real(const Key& key) const { return std::atof(text(key).c_str()); }

 private:
  const IniDocument& m_doc;
};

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
  const SectionReader reader(*doc);

  const int ellipsoid = reader.integer(kEllipsoid);
  const int projection = reader.integer(kProjectid);
  double a = reader.real(kEllipsoA);
  double b = reader.real(kEllipsoB);
  double scale = reader.real(kProjectScale);
  const double oriLat = reader.real(kProjectOriLat);
  const double cenMeri = reader.real(kProjectCenMeri);
  const double falseNorthing = reader.real(kProjectFalseNor);
  const double falseEasting = reader.real(kProjectFalseEas);
  const int elevationId = reader.integer(kElevationid);
  const std::string heightFile = reader.text(kElevationHeiAdj);
  const double lambertF = reader.real(kLambertFInvs);
  const double stdPar1 = reader.real(kLambertStdPar1);
  const double stdPar2 = reader.real(kLambertStdPar2);

  GetEplsDefPar(ellipsoid, &a, &b, nullptr);
  GetProjDefPar(projection, &scale);
  if (projection == kProjLambert) {
    b = lambertF;
    scale = packParallels(stdPar1, stdPar2);
  }
  const std::string heightPath = heightFileBeside(heightFile, path);

  Set_Cvt_Par(ellipsoid, projection, a, b, oriLat * kDegToRad, cenMeri * kDegToRad, falseEasting,
              falseNorthing, scale, elevationId, heightPath.c_str());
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
    doc->setValue(kSection, key.name, value);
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
