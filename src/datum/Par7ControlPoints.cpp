#include "datum/Par7ControlPoints.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/FileIo.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

// Room of the line buffer: at most 255 characters of a line at a time.
constexpr int kLineBuffer = 256;
constexpr int kCoordinateDecimals = 10;
constexpr int kHeightDecimals = 6;
// Every saved field is followed by this, the last one included ("%s \t").
constexpr const char* kFieldEnd = " \t";

// Reads fields off a line the way the formatted-input conversions %s, %lf and %d
// do: blanks before each field are skipped, a field that does not convert fails.
class LineScanner {
 public:
  explicit LineScanner(const char* line) : m_at(line) {}

  bool word(std::string* out) {
    skipBlanks();
    const char* start = m_at;
    while (*m_at != '\0' && !std::isspace(static_cast<unsigned char>(*m_at))) ++m_at;
    if (m_at == start) return false;
    out->assign(start, m_at);
    return true;
  }
  bool real(double* out) {
    skipBlanks();
    char* end = nullptr;
    *out = std::strtod(m_at, &end);
    if (end == m_at) return false;
    m_at = end;
    return true;
  }
  // A count outside the range of int is clamped to it.
  bool integer(long* out) {
    skipBlanks();
    char* end = nullptr;
    const long value = std::strtol(m_at, &end, 10);
    if (end == m_at) return false;
    *out = std::max<long>(INT_MIN, std::min<long>(INT_MAX, value));
    m_at = end;
    return true;
  }

 private:
  void skipBlanks() {
    while (*m_at != '\0' && std::isspace(static_cast<unsigned char>(*m_at))) ++m_at;
  }
  const char* m_at;
};

bool startsLikeAPoint(const char* line) {
  LineScanner scan(line);
  std::string id;
  double v = 0;
  return scan.word(&id) && scan.real(&v) && scan.real(&v) && scan.real(&v);
}

std::optional<Par7PointRow> pointRow(const char* line) {
  LineScanner scan(line);
  Par7PointRow row;
  double v[6] = {};
  if (!scan.word(&row.cells[kColId])) return std::nullopt;
  for (double& value : v)
    if (!scan.real(&value)) return std::nullopt;
  const int decimals[6] = {kCoordinateDecimals, kCoordinateDecimals, kHeightDecimals,
                           kCoordinateDecimals, kCoordinateDecimals, kHeightDecimals};
  for (std::size_t i = 0; i < 6; ++i) row.cells[kColSrcX + i] = formatFixed(v[i], decimals[i]);
  return row;
}

void appendIfPoint(const char* line, std::vector<Par7PointRow>* rows) {
  if (auto row = pointRow(line)) rows->push_back(std::move(*row));
}

}  // namespace

std::optional<std::vector<Par7PointRow>> loadPar7ControlPoints(const std::string& path) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "r"), &std::fclose);
  if (!file) return std::nullopt;
  char line[kLineBuffer];
  if (!std::fgets(line, sizeof line, file.get())) return std::nullopt;

  std::vector<Par7PointRow> rows;
  if (startsLikeAPoint(line)) {
    do appendIfPoint(line, &rows);
    while (std::fgets(line, sizeof line, file.get()));
    return rows;
  }
  long count = 0;
  LineScanner first(line);
  if (!first.integer(&count)) return std::nullopt;
  for (long i = 0; i < count && std::fgets(line, sizeof line, file.get()); ++i)
    appendIfPoint(line, &rows);
  return rows;
}

Par7SaveResult savePar7ControlPoints(const std::string& path,
                                     const std::vector<Par7PointRow>& rows) {
  if (rows.empty()) return Par7SaveResult::nothingToSave;
  std::string text;
  for (const Par7PointRow& row : rows) {
    if (row.cells[kColSrcX].empty()) continue;
    for (std::size_t c = kColId; c <= kColDesZ; ++c) {
      text += row.cells[c];
      text += kFieldEnd;
    }
    text += '\n';
  }
  return replaceFile(path, text) ? Par7SaveResult::written : Par7SaveResult::failed;
}

}  // namespace qageocvt
