// Geodetic angles in point tables: decimal degrees, the packed d.mmss form of
// the library's dialogs (120.3045 is 120° 30' 45", read as DMSToDegree reads
// it), and degrees, minutes and seconds written out (116°13'58.29"E).
//
// The packed form cannot be told from decimal degrees by looking at it: it is
// only ever read or written on request.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace geocvt {

enum class AngleFormat { decimal, packed, dms };

// Which angle a value is: it decides the hemisphere letters (E/W, N/S).
enum class AngleAxis { longitude, latitude };

// "decimal", "packed" or "dms"; nullopt for any other name.
std::optional<AngleFormat> angleFormatNamed(std::string_view name);

// Reads the whole of text as an angle in degrees. The dms form takes degrees,
// minutes and seconds, each part but the first optional and every part but the
// last marked (degrees by °, º, d or ':'; minutes by ′, ', m or ':'; seconds by
// ″, '', " or s), only the last with decimals, minutes and seconds below 60; a
// sign or one capital hemisphere letter of the axis stands before or after the
// value ("116°13'58.29\"E", "S33d52m", "-33:52:10.5"). The packed form is a
// decimal number whose minutes and whole seconds lie below 60. False when text
// is no such angle.
bool readAngle(std::string_view text, AngleFormat format, AngleAxis axis, double* degrees);

// The most writeAngle writes.
inline constexpr std::size_t kMaxAngleChars = 40;

// Writes degrees in the format into out (room for kMaxAngleChars) and returns
// the end: decimal with ten decimals (1e-10°, 0.01 mm), packed and dms with the
// seconds to six decimals (1e-6", 0.03 mm), carried so that no part reaches 60.
char* writeAngle(char* out, double degrees, AngleFormat format, AngleAxis axis);

}  // namespace geocvt
