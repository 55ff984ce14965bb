#include "height/HeightPointFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/FileIo.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr std::size_t kMaxLineLength = 255;
constexpr double kNoMinimum = 999999999999.0;
constexpr double kSpacingDivisor = 30;
constexpr double kSpacingStep = 100000;
constexpr double kMinSpacing = 0.0001;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

// One line without its break; false at the end of the file. A line longer than
// kMaxLineLength comes back flagged and empty, after its rest has been skipped.
bool readLine(FILE* file, std::string* line, bool* tooLong) {
  line->clear();
  *tooLong = false;
  int c = std::getc(file);
  if (c == EOF) return false;
  for (; c != EOF && c != '\n'; c = std::getc(file)) {
    if (line->size() < kMaxLineLength) {
      line->push_back(static_cast<char>(c));
    } else {
      *tooLong = true;
    }
  }
  if (*tooLong) line->clear();
  return true;
}

struct PointFields {
  std::string name;
  double x = 0, y = 0, z = 0, alt = 0;
};

std::optional<PointFields> parsePoint(const std::string& line) {
  char name[kMaxLineLength + 1] = {};
  PointFields p;
  if (std::sscanf(line.c_str(), "%255s %lf %lf %lf %lf", name, &p.x, &p.y, &p.z, &p.alt) != 5)
    return std::nullopt;
  p.name = name;
  return p;
}

// The leading integer of a line, as "%d" reads it (clamped to the int range).
std::optional<int> parseCount(const std::string& line) {
  const char* start = line.c_str();
  char* end = nullptr;
  const long n = std::strtol(start, &end, 10);
  if (end == start) return std::nullopt;
  return static_cast<int>(std::clamp<long>(n, INT_MIN, INT_MAX));
}

}  // namespace

double defaultGridSpacing(double minX, double maxX, double minY, double maxY) {
  double s = std::min((maxX - minX) / kSpacingDivisor, (maxY - minY) / kSpacingDivisor);
  s = s > 1 ? std::trunc(s) : std::trunc(s * kSpacingStep) / kSpacingStep;
  return s >= kMinSpacing ? s : kMinSpacing;
}

std::optional<HeightPointFile> readHeightPointFile(const char* path) {
  File file(path ? std::fopen(path, "r") : nullptr, &std::fclose);
  if (!file) return std::nullopt;

  HeightPointFile result;
  double minX = kNoMinimum, maxX = -kNoMinimum, minY = kNoMinimum, maxY = -kNoMinimum;
  auto take = [&](const PointFields& p) {
    result.rows.push_back({p.name, formatFixed(p.x, 10), formatFixed(p.y, 10), formatFixed(p.z, 6),
                           formatFixed(p.alt, 6), std::string()});
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };

  std::string line;
  bool tooLong = false;
  if (readLine(file.get(), &line, &tooLong)) {
    if (const auto first = parsePoint(line)) {
      result.recognised = true;
      take(*first);
      while (readLine(file.get(), &line, &tooLong))
        if (const auto p = parsePoint(line)) take(*p);
    } else if (const auto count = parseCount(line)) {
      result.recognised = true;
      for (int k = 0; k < *count && readLine(file.get(), &line, &tooLong); ++k)
        if (const auto p = parsePoint(line)) take(*p);
    }
  }
  result.spacing = defaultGridSpacing(minX, maxX, minY, maxY);
  return result;
}

bool writeHeightPointFile(const char* path, const HeightPointTable& rows) {
  if (path == nullptr) return false;
  std::string text;
  for (const HeightPointRow& row : rows) {
    if (row[kHeightGrdX].empty()) continue;
    for (int column = kHeightId; column <= kHeightAltZ; ++column) text += row[column] + " \t";
    text += '\n';
  }
  return replaceFile(path, text);
}

}  // namespace qageocvt
