// The seven-parameter file: INI section "Param7Inf", or, read only, the older
// binary layout (seven little-endian IEEE-754 doubles at bytes 136 to 191).
#include <qageocvt/QaPar7Cvt.h>

#include <optional>
#include <string>

#include "datum/Par7FileLayouts.h"
#include "platform/FileIo.h"
#include "platform/IniDocument.h"

using namespace qageocvt;

int CQaPar7Cvt::Load4File(const char* path) {
  if (!pathExists(path)) return 0;
  const FileReadResult file = readWholeFile(path, IniDocument::kMaxFileSize);
  if (file.status != FileReadStatus::ok) return 0;
  const std::optional<Par7Values> values = firstNonBlankIs(path, '[')
                                               ? par7FromText(IniDocument::parse(file.contents))
                                               : par7FromBinary(file.contents);
  // Text yields values whatever it holds, so only contents too short for the binary layout end
  // here. The parameters are set after this test, so a failed load leaves the object as it was.
  if (!values) return 0;
  const Par7Values& v = *values;
  Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  return 1;
}

int CQaPar7Cvt::Save2File(const char* path) const {
  if (path == nullptr || *path == '\0') return 0;
  // The existing document is read first so that its other sections and keys survive the save;
  // setPar7Values() replaces just the seven values.
  auto doc = IniDocument::read(path);
  if (!doc) return 0;
  Par7Values v{};
  Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  setPar7Values(&*doc, v);
  return doc->writeTo(path) ? 1 : 0;
}
