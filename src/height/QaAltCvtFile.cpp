// CQaAltCvt's GeoID file reading and writing.
#include <qageocvt/QaAltCvt.h>

#include <cstring>
#include <new>

#include "height/GeoidFile.h"
#include "platform/FileIo.h"
#include "platform/FixedText.h"
#include "platform/QaFile.h"

using namespace qageocvt;

namespace {

bool fitsFilePath(const char* path) {
  return path != nullptr && std::strlen(path) < CQaAltCvt::kTextCapacity;
}

}  // namespace

int CQaAltCvt::Load4File(const char* path) {
  if (!fitsFilePath(path) || !pathExists(path)) return 0;
  CQaFile file;
  if (!file.Open(path, CQaFile::kRead)) return 0;
  copyText(m_filePath, path);

  // The header is checked against the file's length before anything is
  // allocated; a file too short for what its header announces keeps the grid.
  const std::int64_t length = file.GetLength();
  unsigned char headerBytes[kGeoidHeaderBytes];
  if (length < kGeoidHeaderBytes || file.Read(headerBytes, sizeof headerBytes) != kGeoidHeaderBytes)
    return 1;
  const GeoidHeader header = decodeGeoidHeader(headerBytes);
  const std::int64_t count = announcedValueCount(header);
  if (count < 0 || length < kGeoidHeaderBytes + 4 * count) return 1;

  try {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(4 * count));
    if (file.Read(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
      return 1;
    std::vector<float> values(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = decodeGeoidValue(bytes, i);
    Set_Cvt_Par(header.lon0, header.lat0, header.dLon, header.dLat, header.nLon, header.nLat,
                values.data());
  } catch (const std::bad_alloc&) {
    // Too large to hold: the grid stays as it was.
  }
  return 1;
}

int CQaAltCvt::Save2File(const char* path) {
  if (!fitsFilePath(path) || m_grid.empty()) return 0;
  GeoidHeader header;
  header.lat0 = m_lat0;
  header.lon0 = m_lon0;
  header.dLat = m_dLat;
  header.dLon = m_dLon;
  header.nLat = m_nLat;
  header.nLon = m_nLon;
  try {
    if (!replaceFile(path, encodeGeoidFile(header, m_grid))) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  copyText(m_filePath, path);
  return 1;
}
