/*
 * Turns the text of one INI section into typed values without checking ranges or converting units.
 * Each key carries its own default, so the reader needs no special case for a missing one.
 */
#include "geocvt/GeoCvtSection.h"

#include <cstdlib>

namespace qageocvt {
namespace {

constexpr std::size_t kValueBuffer = 256;  // at most 255 characters of a value are used

// Keeps only a reference, so the document must outlive the reader.
class SectionReader {
 public:
  explicit SectionReader(const IniDocument& doc) : m_doc(doc) {}
  std::string text(const Key& key) const {
    return m_doc.valueOr(kGeoCvtSection, key.name, key.defaultValue, kValueBuffer);
  }
  // Text that does not begin with a number gives 0, not the key's default; "3abc" gives 3.
  int integer(const Key& key) const { return std::atoi(text(key).c_str()); }
  double real(const Key& key) const { return std::atof(text(key).c_str()); }

 private:
  const IniDocument& m_doc;
};

}  // namespace

GeoCvtSection readGeoCvtSection(const IniDocument& doc) {
  const SectionReader reader(doc);
  GeoCvtSection s;
  s.ellipsoid = reader.integer(kEllipsoid);
  s.projection = reader.integer(kProjectid);
  s.a = reader.real(kEllipsoA);
  s.b = reader.real(kEllipsoB);
  s.scale = reader.real(kProjectScale);
  s.oriLatDeg = reader.real(kProjectOriLat);
  s.cenMeriDeg = reader.real(kProjectCenMeri);
  s.falseNorthing = reader.real(kProjectFalseNor);
  s.falseEasting = reader.real(kProjectFalseEas);
  s.elevationId = reader.integer(kElevationid);
  s.heightFile = reader.text(kElevationHeiAdj);
  // The Lambert keys are read for every projection; the caller decides whether they apply.
  s.lambertF = reader.real(kLambertFInvs);
  s.stdPar1Deg = reader.real(kLambertStdPar1);
  s.stdPar2Deg = reader.real(kLambertStdPar2);
  return s;
}

}  // namespace qageocvt
