// The text layout that the calculators' control-point files share: a file of
// lines where either every line is a point ("plain"), or the first line holds
// the number N of point lines that follow ("counted": at most N further lines are
// read, fewer at the end of the file). Which fields make a point is the caller's
// rule; this reader only sorts the lines.
//
// A line holds at most 255 characters before its line break; white space beyond
// them (a line padded with blanks) is ignored. A candidate line with more text
// than that is never cut into pieces (a cut number would become another number):
// it is skipped, and its line number reported, while in the counted form it still
// counts as one of the N.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qageocvt {

inline constexpr std::size_t kControlPointLineLength = 255;

// Reads fields off a line as the formatted-input conversions %s, %lf and %d do:
// white space before each field is skipped, a field that does not convert fails.
class FieldScanner {
 public:
  explicit FieldScanner(std::string_view line) : m_line(line) {}

  bool word(std::string* out);
  bool real(double* out);
  // A count outside the range of int is clamped to it.
  bool integer(int* out);

 private:
  void skipBlanks();
  std::string_view m_line;
  std::size_t m_at = 0;
};

struct ControlPointLine {
  long number = 0;  // 1-based line number in the file
  std::string text;
};

struct ControlPointLines {
  // False when the first line is neither a point (by the caller's rule) nor a
  // count; nothing is read then.
  bool recognised = false;
  // The candidate point lines in file order, without their line breaks.
  std::vector<ControlPointLine> lines;
  // Line numbers of candidate lines skipped for holding text beyond 255 characters.
  std::vector<long> overlong;
};

// nullopt when the file does not open for reading. isPoint decides whether the
// first line makes the file plain.
std::optional<ControlPointLines> readControlPointLines(const char* path,
                                                       bool (*isPoint)(std::string_view line));

// Writes one line per row: every field followed by " \t", then a line end. The
// file is replaced whole or not at all; false when it could not be written.
bool writeControlPointLines(const char* path, const std::vector<std::vector<std::string>>& rows);

}  // namespace qageocvt
