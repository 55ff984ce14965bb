/*
 * Checks a shapefile's structure before shapelib parses it, then hands out its shapes one at a
 * time. open has to succeed first: it finds the sibling files, compares the headers and sizes of
 * .shp, .shx and .dbf, and keeps the offset and length of each index entry. read then compares a
 * record's own bytes with that entry through checkRecordBytes, lets shapelib decode the record and
 * checks where its parts start. A failed check ends the call with the reason in *error.
 * shapefileSibling also names the output files of the conversion.
 */
#include "ShapefileInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "ShapelibMemoryFiles.h"

// Layout: ESRI Shapefile Technical Description (July 1998); dBASE III header.
namespace geocvt {
namespace {

constexpr int kHeaderBytes = 100;
constexpr std::int32_t kFileCode = 9994;
constexpr std::int32_t kVersion = 1000;
constexpr int kDbfHeaderBytes = 32;

// The format mixes byte orders: file code, lengths, offsets and record numbers are big-endian,
// version, shape types and counts little-endian. Bytes 00 00 27 0A give 9994. Each byte is widened
// to unsigned first, so a high top byte is not shifted into the sign of an int.
std::int32_t bigEndian32(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                                   std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]});
}

// Bytes E8 03 00 00 give 1000, the version that checkMainHeader expects.
std::int32_t littleEndian32(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                                   std::uint32_t{p[1]} << 8 | std::uint32_t{p[0]});
}

// For the two .dbf lengths, which are unsigned: 21 01 gives 289, and the result is at most 65535.
std::uint32_t littleEndian16(const unsigned char* p) {
  return std::uint32_t{p[1]} << 8 | p[0];
}

// The valid codes have gaps between them, so a range test would let undefined types through.
bool knownShapeType(std::int32_t type) {
  switch (type) {
    case SHPT_NULL:
    case SHPT_POINT:
    case SHPT_ARC:
    case SHPT_POLYGON:
    case SHPT_MULTIPOINT:
    case SHPT_POINTZ:
    case SHPT_ARCZ:
    case SHPT_POLYGONZ:
    case SHPT_MULTIPOINTZ:
    case SHPT_POINTM:
    case SHPT_ARCM:
    case SHPT_POLYGONM:
    case SHPT_MULTIPOINTM:
    case SHPT_MULTIPATCH:
      return true;
    default:
      return false;
  }
}

// *size is set only on success. Directories, pipes and devices are refused, because their size
// says nothing about the bytes that can be read.
bool regularFileSize(const std::string& path, std::int64_t* size) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  *size = info.st_size;
  return true;
}

// The whole of a small file (an index, a header), at most `limit` bytes.
bool readStart(const std::string& path, std::size_t limit, std::string* data) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return false;
  // The second resize cuts the buffer to what was read. A file shorter than limit is therefore no
  // failure here, and callers have to look at the size of data.
  data->resize(limit);
  data->resize(std::fread(data->data(), 1, limit, file.get()));
  return !std::ferror(file.get());
}

// The path with the case of its last `length` characters turned over.
std::string otherCase(std::string path, std::size_t length) {
  // length must not exceed the path's size, or the unsigned start index wraps around. Each
  // character is turned over separately: shp becomes SHP, but Shp becomes sHP.
  for (std::size_t i = path.size() - length; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    path[i] = static_cast<char>(std::islower(c) ? std::toupper(c) : std::tolower(c));
  }
  return path;
}

// True when both paths exist and are different files.
bool twoFiles(const std::string& a, const std::string& b) {
  // Device and inode decide, not the names: on a file system that ignores case both spellings lead
  // to one file, which is no conflict.
  struct stat first {
  }, second{};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         (first.st_dev != second.st_dev || first.st_ino != second.st_ino);
}

// The sibling that exists, in the path's case or the other one; empty if
// neither. shapelib looks for a member in lower case first, then in upper case,
// so when both spellings name different files, it might read another file than
// the one checked: that is refused (false with the reason in *error).
bool existingSibling(const std::string& shpPath, const std::string& extension, std::string* sibling,
                     std::string* error) {
  const std::string same = shapefileSibling(shpPath, extension);
  const std::string other = otherCase(same, extension.size());
  if (twoFiles(same, other)) {
    *error = same + " and " + other + " are both there: keep one of them";
    return false;
  }
  // Finding neither spelling is still success; open decides that .shx and .dbf are required and
  // .cpg is optional.
  if (::access(same.c_str(), F_OK) == 0)
    *sibling = same;
  else if (::access(other.c_str(), F_OK) == 0)
    *sibling = other;
  else
    sibling->clear();
  return true;
}

// Used for both .shp and .shx, which share this header layout. The size test comes first, so h is
// not read when fewer than 100 bytes are there.
bool checkMainHeader(const std::string& path, const unsigned char* h, std::int64_t size,
                     std::string* error) {
  if (size < kHeaderBytes || bigEndian32(h) != kFileCode || littleEndian32(h + 28) != kVersion) {
    *error = path + ": not a shapefile (no valid 100-byte header)";
    return false;
  }
  // The header counts 16-bit words: 50 words are the 100 bytes of an empty file. A negative count
  // fails the lower bound, while bytes beyond the declared length are accepted.
  const std::int64_t declared = std::int64_t{bigEndian32(h + 24)} * 2;
  if (declared < kHeaderBytes || declared > size) {
    *error = path + ": truncated or damaged: its header gives " + std::to_string(declared) +
             " bytes, the file has " + std::to_string(size);
    return false;
  }
  if (!knownShapeType(littleEndian32(h + 32))) {
    *error = path + ": unknown shape type " + std::to_string(littleEndian32(h + 32));
    return false;
  }
  return true;
}

}  // namespace

bool isShapefilePath(const std::string& path) {
  if (path.size() < 4) return false;
  std::string extension = path.substr(path.size() - 4);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".shp";
}

// The types with measures only (the M types) have no Z and give false; a multipatch has Z without
// it showing in its name.
bool shapeTypeHasZ(int type) {
  return type == SHPT_POINTZ || type == SHPT_ARCZ || type == SHPT_POLYGONZ ||
         type == SHPT_MULTIPOINTZ || type == SHPT_MULTIPATCH;
}

// The path must end in a three-letter extension, which is replaced while the dot stays. The case
// of its last letter sets the case of the whole new one: roads.SHP with dbf gives roads.DBF,
// roads.Shp gives roads.dbf.
std::string shapefileSibling(const std::string& shpPath, const std::string& extension) {
  const bool upper = std::isupper(static_cast<unsigned char>(shpPath.back()));
  std::string sibling = shpPath.substr(0, shpPath.size() - 3);
  for (char c : extension)
    sibling += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                     : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return sibling;
}

// The handle may be null, as open can fail before shapelib is reached.
ShapefileInput::~ShapefileInput() {
  if (m_handle != nullptr) SHPClose(m_handle);
}

// Meant to be called once per object: the index entries are appended to m_offsets and m_lengths,
// and m_handle is set without closing an earlier one.
bool ShapefileInput::open(const std::string& shpPath, std::string* error) {
  m_files.shp = shpPath;
  if (twoFiles(shpPath, otherCase(shpPath, 3))) {
    *error = shpPath + " and " + otherCase(shpPath, 3) + " are both there: keep one of them";
    return false;
  }
  if (!existingSibling(shpPath, "shx", &m_files.shx, error) ||
      !existingSibling(shpPath, "dbf", &m_files.dbf, error) ||
      !existingSibling(shpPath, "cpg", &m_files.cpg, error))
    return false;
  if (m_files.shx.empty() || m_files.dbf.empty()) {
    *error =
        shpPath + ": the shapefile's " + (m_files.shx.empty() ? ".shx" : ".dbf") + " is missing";
    return false;
  }
  std::int64_t shxSize = 0, dbfSize = 0;
  for (const auto& [path, size] :
       {std::pair{&m_files.shp, &m_shpSize}, {&m_files.shx, &shxSize}, {&m_files.dbf, &dbfSize}})
    if (!regularFileSize(*path, size)) {
      *error = "cannot read " + *path + ": not a regular file";
      return false;
    }
  // A stream separate from shapelib's handle, kept open so that checkRecordBytes can look at raw
  // record bytes.
  m_shp.reset(std::fopen(m_files.shp.c_str(), "rb"));
  std::string shpHeader, index, dbfHeader;
  if (!m_shp || !readStart(m_files.shp, kHeaderBytes, &shpHeader) ||
      !readStart(m_files.shx, static_cast<std::size_t>(shxSize), &index) ||
      !readStart(m_files.dbf, kDbfHeaderBytes, &dbfHeader)) {
    *error = "cannot read " + shpPath + ": " + std::strerror(errno);
    return false;
  }
  // From here on the index's size is the number of bytes really read, so the entry loop cannot run
  // past the buffer if the file shrank after stat.
  shxSize = static_cast<std::int64_t>(index.size());
  const auto* shp = reinterpret_cast<const unsigned char*>(shpHeader.data());
  const auto* shx = reinterpret_cast<const unsigned char*>(index.data());
  // A file that shrank since it was measured is judged by what was read.
  const std::int64_t shpSize = std::min<std::int64_t>(
      m_shpSize, shpHeader.size() < kHeaderBytes ? shpHeader.size() : m_shpSize);
  if (!checkMainHeader(m_files.shp, shp, shpSize, error) ||
      !checkMainHeader(m_files.shx, shx, shxSize, error))
    return false;
  m_shapeType = littleEndian32(shp + 32);
  // Types are compared before any entry is used: a differing index most likely belongs to another
  // shapefile.
  if (littleEndian32(shx + 32) != m_shapeType) {
    *error = m_files.shx + ": its shape type differs from the .shp's";
    return false;
  }
  // After the header the index holds 8 bytes per record. A length field of 62 words is 124 bytes,
  // which leaves 24 bytes or 3 records.
  const std::int64_t indexBytes = std::int64_t{bigEndian32(shx + 24)} * 2 - kHeaderBytes;
  if (indexBytes % 8 != 0) {
    *error = m_files.shx + ": damaged: its length is not a whole number of entries";
    return false;
  }
  const std::int64_t count = indexBytes / 8;
  m_offsets.reserve(static_cast<std::size_t>(count));
  m_lengths.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const unsigned char* entry = shx + kHeaderBytes + 8 * i;
    const std::int64_t offset = std::int64_t{bigEndian32(entry)} * 2;
    const std::int64_t length = std::int64_t{bigEndian32(entry + 4)} * 2;
    // The length leaves out the record's 8-byte header, hence the added 8, and covers at least the
    // 4-byte shape type. A point record at offset 100 with length 20 ends at 128, so the next one
    // may start at 128 or later.
    if (offset < kHeaderBytes || length < 4 || offset + 8 + length > m_shpSize) {
      *error = m_files.shx + ": record " + std::to_string(i + 1) +
               " lies outside the .shp (offset " + std::to_string(offset) + ", length " +
               std::to_string(length) + ", .shp size " + std::to_string(m_shpSize) + ")";
      return false;
    }
    // Each record after the one before: no record is read twice, so what is
    // read (and written) is bounded by the .shp's size.
    if (i > 0 && offset < m_offsets.back() + 8 + m_lengths.back()) {
      *error = m_files.shx + ": record " + std::to_string(i + 1) + " (offset " +
               std::to_string(offset) + ") overlaps or precedes record " + std::to_string(i) +
               " (offset " + std::to_string(m_offsets.back()) + ", length " +
               std::to_string(m_lengths.back()) + "): the index is damaged";
      return false;
    }
    m_offsets.push_back(offset);
    m_lengths.push_back(length);
  }
  const auto* dbf = reinterpret_cast<const unsigned char*>(dbfHeader.data());
  if (dbfHeader.size() < kDbfHeaderBytes) {
    *error = m_files.dbf + ": truncated header";
    return false;
  }
  // The record count is unsigned; without the cast a count with its top bit set would turn
  // negative.
  const std::int64_t dbfRecords = static_cast<std::uint32_t>(littleEndian32(dbf + 4));
  const std::int64_t dbfHeaderLength = littleEndian16(dbf + 8);
  const std::int64_t dbfRecordLength = littleEndian16(dbf + 10);
  // Rows and shapes belong together by position alone, so differing counts would attach attributes
  // to the wrong shapes.
  if (dbfRecords != count) {
    *error = m_files.dbf + ": holds " + std::to_string(dbfRecords) + " records, the .shx " +
             std::to_string(count);
    return false;
  }
  // A header of 97 bytes with 3 records of 11 needs 130 bytes. An end-of-file byte after the last
  // record is not asked for. The product is computed in 64 bits, where a 32-bit count times a
  // 16-bit length fits.
  if (dbfHeaderLength <= kDbfHeaderBytes || dbfRecordLength < 1 ||
      dbfHeaderLength + dbfRecords * dbfRecordLength > dbfSize) {
    *error = m_files.dbf + ": truncated or damaged: its header needs " +
             std::to_string(dbfHeaderLength + dbfRecords * dbfRecordLength) +
             " bytes, the file has " + std::to_string(dbfSize);
    return false;
  }
  SAHooks hooks;
  ShapelibMemoryFiles::diskHooks(&hooks);
  // Cleared first, so that a text found after the call comes from this call.
  ShapelibMemoryFiles::clearLastError();
  m_handle = SHPOpenLL(m_files.shp.c_str(), "rb", &hooks);
  int entities = 0, type = 0;
  if (m_handle != nullptr) SHPGetInfo(m_handle, &entities, &type, nullptr, nullptr);
  // shapelib has to arrive at the same record count and type as the checks above, since records
  // are later addressed by the same number in m_offsets and in the handle.
  if (m_handle == nullptr || entities != count || type != m_shapeType) {
    *error = shpPath + ": shapelib does not read it" +
             (ShapelibMemoryFiles::lastError().empty() ? std::string()
                                                       : ": " + ShapelibMemoryFiles::lastError());
    return false;
  }
  return true;
}

// Compares the record's header and counts with its index entry, so that shapelib is not asked to
// decode a record whose counts exceed its length. record is zero-based and must be below the
// number of index entries.
bool ShapefileInput::checkRecordBytes(int record, std::string* error) {
  const std::int64_t offset = m_offsets[record];
  const std::int64_t length = m_lengths[record];
  // Room for the 8-byte record header and the longest fixed part: type 4, bounding box 32 and two
  // counts of 4 make 44. Shorter records are read only to their end.
  unsigned char b[8 + 44] = {};
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(8 + length, sizeof b));
  auto fail = [&](const std::string& reason) {
    *error = m_files.shp + ": record " + std::to_string(record + 1) + ": " + reason;
    return false;
  };
  // pread takes its own offset and leaves the stream's position alone; a short read counts as
  // failure.
  if (::pread(::fileno(m_shp.get()), b, wanted, offset) != static_cast<ssize_t>(wanted))
    return fail("cannot be read");
  // Record numbers in the file start at 1. This catches an index whose entry fits inside the file
  // but leads to a different record.
  if (bigEndian32(b) != record + 1)
    return fail("its record number in the .shp is " + std::to_string(bigEndian32(b)) +
                ": the .shx points at another record");
  if (std::int64_t{bigEndian32(b + 4)} * 2 != length)
    return fail("its length differs between .shp and .shx");
  const std::int32_t type = littleEndian32(b + 8);
  // A null shape may stand in a file of any type and has no counts to check.
  if (type == SHPT_NULL) return true;
  if (type != m_shapeType)
    return fail("shape type " + std::to_string(type) + " in a file of type " +
                std::to_string(m_shapeType));
  // The starting values describe a single point: 4 bytes of type and one coordinate pair of 16, so
  // 20 bytes.
  std::int64_t parts = 0, points = 1, fixed = 4, perPart = 0;
  switch (type) {
    case SHPT_POINT:
    case SHPT_POINTM:
    case SHPT_POINTZ:
      break;
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTM:
    case SHPT_MULTIPOINTZ:
      // Type 4, box 32 and point count 4 make 40. The length is tested before the count is read,
      // because b holds zeros beyond a shorter record.
      if (length < 40) return fail("too short for its shape type");
      points = littleEndian32(b + 8 + 36);
      fixed = 40;
      break;
    default:  // polylines, polygons, multipatches
      if (length < 44) return fail("too short for its shape type");
      parts = littleEndian32(b + 8 + 36);
      points = littleEndian32(b + 8 + 40);
      fixed = 44;
      // A multipatch stores a part type beside each part's start index, 4 bytes each.
      perPart = type == SHPT_MULTIPATCH ? 8 : 4;
  }
  if (parts < 0 || points < 0) return fail("negative part or point count");
  // A polygon with 1 part and 5 points needs 44 + 4 + 80 = 128 bytes. With Z it needs a range of
  // 16 and 5 values of 8 more, 184 in all. Measures are not counted, and a longer record passes.
  // The 64-bit sums cannot overflow with 32-bit counts.
  std::int64_t needed = fixed + perPart * parts + 16 * points;
  if (shapeTypeHasZ(type) && type != SHPT_POINTZ) needed += 16 + 8 * points;
  // A single point has one Z value and no range, which makes 28 bytes.
  if (type == SHPT_POINTZ) needed += 8;
  if (needed > length)
    return fail(std::to_string(parts) + " parts and " + std::to_string(points) +
                " points do not fit in its " + std::to_string(length) + " bytes");
  return true;
}

// The caller owns the returned shape and frees it with SHPDestroyObject; null means failure with
// the reason in *error. Needs a successful open.
SHPObject* ShapefileInput::read(int record, std::string* error) {
  if (!checkRecordBytes(record, error)) return nullptr;
  ShapelibMemoryFiles::clearLastError();
  SHPObject* shape = SHPReadObject(m_handle, record);
  if (shape == nullptr) {
    *error =
        m_files.shp + ": record " + std::to_string(record + 1) + ": damaged" +
        (ShapelibMemoryFiles::lastError().empty() ? std::string()
                                                  : " (" + ShapelibMemoryFiles::lastError() + ")");
    return nullptr;
  }
  // checkRecordBytes looks at counts, not at the start indexes, so these are checked after
  // decoding. Starts must not decrease: 0, 5, 3 fails at part 3. A start equal to the number of
  // vertices passes and means an empty part.
  for (int i = 0; i < shape->nParts; ++i) {
    const int start = shape->panPartStart[i];
    if (start < 0 || start > shape->nVertices || (i > 0 && start < shape->panPartStart[i - 1])) {
      *error = m_files.shp + ": record " + std::to_string(record + 1) + ": part " +
               std::to_string(i + 1) + " starts outside its points";
      // The shape is not handed out on this path, so it has to be freed here.
      SHPDestroyObject(shape);
      return nullptr;
    }
  }
  return shape;
}

}  // namespace geocvt
