/*
 * Turns one line of text into an optional ID and three coordinates, and writes such a line back.
 * The reader splits in a single pass, trying each field as a number on the way, and settles which
 * fields are coordinates once it knows how many there are. The ID is a view into the caller's
 * line, so that buffer must outlive the result.
 */
#include "PointLine.h"

#include <array>

#include "DecimalText.h"

namespace geocvt {
namespace {

constexpr int kMaxFields = 4;

// What a byte is to the field splitter.
enum class ByteClass : unsigned char { field, separator, comment };

constexpr auto kByteClasses = [] {
  // Zero-initialised entries are ByteClass::field, so every byte not set below, non-ASCII ones
  // included, belongs to a field.
  std::array<ByteClass, 256> classes{};
  for (const unsigned char separator : {' ', '\t', ',', '\r', '\n'})
    classes[separator] = ByteClass::separator;
  classes['#'] = ByteClass::comment;
  return classes;
}();

ByteClass classOf(char c) {
  // Where char is signed, a byte from 0x80 up would be a negative index without the cast.
  return kByteClasses[static_cast<unsigned char>(c)];
}

}  // namespace

ParsedLine parsePointLine(std::string_view line) {
  ParsedLine result;
  struct Field {
    std::string_view text;
    bool read = false;  // value holds the field's number
    double value = 0;
  };
  Field fields[kMaxFields];
  int count = 0;
  // A '#' ends the line's content wherever it stands, inside a field too.
  const char* p = line.data();
  const char* end = p + line.size();
  for (;;) {
    while (p != end && classOf(*p) == ByteClass::separator) ++p;
    if (p == end || classOf(*p) == ByteClass::comment) break;
    // Checked only once a further field has begun, so blanks or a comment after the fourth field
    // are accepted.
    if (count == kMaxFields) {
      result.kind = ParsedLine::Kind::error;
      result.error = "too many fields (expected \"ID x y z\" or \"x y z\")";
      return result;
    }
    // Most fields are plain decimals, read as the field is found; any other
    // field is found first and read afterwards, if it is a coordinate.
    Field& field = fields[count++];
    const char* fieldStart = p;
    const std::size_t taken =
        readExactDecimal(std::string_view(p, static_cast<std::size_t>(end - p)), &field.value);
    p += taken;
    // A number counts only if it fills the field: in "12a" digits may be taken, but the 'a' that
    // follows leaves the field unread.
    field.read = taken > 0 && (p == end || classOf(*p) != ByteClass::field);
    while (p != end && classOf(*p) == ByteClass::field) ++p;
    field.text = std::string_view(fieldStart, static_cast<std::size_t>(p - fieldStart));
  }
  if (count == 0) return result;
  if (count < 3) {
    result.kind = ParsedLine::Kind::error;
    result.error = "too few fields (expected \"ID x y z\" or \"x y z\")";
    return result;
  }
  // Three fields give first = 0 and no ID; four give first = 1, and field 0 is the ID whatever it
  // holds.
  const int first = count - 3;
  if (first == 1) result.point.id = fields[0].text;
  double* targets[3] = {&result.point.x, &result.point.y, &result.point.z};
  for (int i = 0; i < 3; ++i) {
    const Field& field = fields[first + i];
    if (field.read) {
      *targets[i] = field.value;
    } else if (!parseDecimal(field.text, targets[i])) {
      result.kind = ParsedLine::Kind::error;
      result.error = "not a number: \"" + std::string(field.text) + "\"";
      return result;
    }
  }
  result.kind = ParsedLine::Kind::point;
  return result;
}

void appendPoint(std::string& out, std::string_view id, double x, double y, double z,
                 bool xyInDegrees) {
  // Room for three numbers, each with the blank or line feed that follows it.
  char numbers[3 * (kMaxFixedChars + 1)];
  const int planDecimals = xyInDegrees ? 10 : 4;
  char* end = writeFixed(numbers, x, planDecimals);
  *end++ = ' ';
  end = writeFixed(end, y, planDecimals);
  *end++ = ' ';
  end = writeFixed(end, z, 4);
  *end++ = '\n';
  if (!id.empty()) {
    out += id;
    out += ' ';
  }
  out.append(numbers, end);
}

}  // namespace geocvt
