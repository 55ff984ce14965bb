// Geodetic angles in point tables: the three forms read and written.
#include "AngleText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geocvt/AngleConversions.h"

namespace {

using geocvt::AngleAxis;
using geocvt::AngleFormat;

// writeAngle answers the length, and the string is built from that count, so no terminating NUL is
// relied on.
std::string written(double degrees, AngleFormat format, AngleAxis axis) {
  char text[geocvt::kMaxAngleChars];
  return std::string(text, geocvt::writeAngle(text, degrees, format, axis));
}

TEST(AngleText, PackedIsReadAsTheLibraryReadsItAndWrittenBack) {
  // The library's own cases, but those with 60 seconds or more (45.3075), which
  // a table refuses: such a value is far likelier decimal degrees than packed.
  const char* cases[] = {"120", "0", "30.2", "30.3", "30.5959", "-0.3", "-30.2", "116.232859"};
  for (const char* text : cases) {
    double degrees = 0;
    ASSERT_TRUE(geocvt::readAngle(text, AngleFormat::packed, AngleAxis::longitude, &degrees))
        << text;
    // Exact equality on purpose: a reader that splits the digits in another way could differ from
    // DMSToDegree in the last bit.
    EXPECT_EQ(degrees, DMSToDegree(std::strtod(text, nullptr))) << text << ": to the last bit";
    const std::string back = written(degrees, AngleFormat::packed, AngleAxis::longitude);
    double again = 0;
    ASSERT_TRUE(geocvt::readAngle(back, AngleFormat::packed, AngleAxis::longitude, &again));
    // The packed form has ten decimals, six of them fractions of a second, so rounding may move
    // the angle by half of 1e-6 seconds, here turned into degrees.
    EXPECT_NEAR(again, degrees, 0.5e-6 / 3600) << text << " written as " << back;
    // Compared as numbers because the text gains zeros: "30.2" comes back as "30.2000000000".
    EXPECT_EQ(std::strtod(back.c_str(), nullptr), std::strtod(text, nullptr))
        << text << " written as " << back;
  }
  // 0.5125 degrees is 30.75 minutes, so 30 minutes and 45 seconds, packed as .3045.
  EXPECT_EQ(written(116.5125, AngleFormat::packed, AngleAxis::longitude), "116.3045000000");
  // The degrees part is 0 and cannot carry the sign, so the minus must be written separately.
  EXPECT_EQ(written(-0.5, AngleFormat::packed, AngleAxis::latitude), "-0.3000000000");
}

TEST(AngleText, PackedWithSixtyMinutesOrSecondsIsRefused) {
  // In turn: 75 seconds, 75 minutes, exactly 60 seconds, then three texts that are not plain
  // numbers.
  for (const char* text : {"45.3075", "116.75", "116.0060", "1e2.5", "x", ""}) {
    double degrees = 0;
    EXPECT_FALSE(geocvt::readAngle(text, AngleFormat::packed, AngleAxis::longitude, &degrees))
        << text;
  }
}

TEST(AngleText, DegreesMinutesSecondsRead) {
  struct Case {
    const char* text;
    AngleAxis axis;
    double degrees;  // hand: d + m/60 + s/3600, negative for W and S
  };
  // The hemisphere letter may stand before or after the angle. In "S33d52m10.5s" the capital S
  // means south and the final s marks the seconds. A bare "40.25" is still read as decimal
  // degrees.
  const Case cases[] = {
      {"116\u00b013'58.29\"E", AngleAxis::longitude, 116 + 13 / 60.0 + 58.29 / 3600},
      {"116\u00b013\u203258.29\u2033E", AngleAxis::longitude, 116 + 13 / 60.0 + 58.29 / 3600},
      {"W 73\u00b059'", AngleAxis::longitude, -(73 + 59 / 60.0)},
      {"S33d52m10.5s", AngleAxis::latitude, -(33 + 52 / 60.0 + 10.5 / 3600)},
      {"-33:52:10.5", AngleAxis::latitude, -(33 + 52 / 60.0 + 10.5 / 3600)},
      {"40\u00b0 06' N", AngleAxis::latitude, 40.1},
      {"40.25", AngleAxis::latitude, 40.25},
  };
  for (const Case& c : cases) {
    double degrees = 0;
    ASSERT_TRUE(geocvt::readAngle(c.text, AngleFormat::dms, c.axis, &degrees)) << c.text;
    EXPECT_NEAR(degrees, c.degrees, 1e-12) << c.text;
  }
}

TEST(AngleText, DegreesMinutesSecondsRefused) {
  struct Case {
    const char* text;
    AngleAxis axis;
    const char* why;
  };
  // The axis decides which letters fit, so the same text can be good for a latitude and refused
  // for a longitude.
  const Case cases[] = {
      {"40\u00b006'N", AngleAxis::longitude, "a latitude's letter on a longitude"},
      {"116\u00b0E", AngleAxis::latitude, "a longitude's letter on a latitude"},
      {"-40\u00b006'S", AngleAxis::latitude, "a sign and a letter"},
      {"40\u00b060'", AngleAxis::latitude, "60 minutes"},
      {"40\u00b006'60\"", AngleAxis::latitude, "60 seconds"},
      {"40.5\u00b006'", AngleAxis::latitude, "decimals before the last part"},
      {"40\u00b006'x", AngleAxis::latitude, "text after the angle"},
      {"N", AngleAxis::latitude, "no number"},
  };
  for (const Case& c : cases) {
    double degrees = 0;
    EXPECT_FALSE(geocvt::readAngle(c.text, AngleFormat::dms, c.axis, &degrees)) << c.why;
  }
}

TEST(AngleText, DegreesMinutesSecondsWrittenWithCarries) {
  EXPECT_EQ(written(116 + 13 / 60.0 + 58.29 / 3600, AngleFormat::dms, AngleAxis::longitude),
            "116\u00b013'58.290000\"E");
  EXPECT_EQ(written(-(33 + 52 / 60.0), AngleFormat::dms, AngleAxis::latitude),
            "33\u00b052'00.000000\"S");
  // 59.9999999" rounds to the next minute and 59'59.9999999" to the next degree.
  EXPECT_EQ(written(10 + 59 / 60.0 + 59.9999999 / 3600, AngleFormat::dms, AngleAxis::latitude),
            "11\u00b000'00.000000\"N");
  // -1e-12 degrees is 3.6e-9 seconds, which rounds to zero at six decimals; the letter must follow
  // the rounded value, giving E rather than W.
  EXPECT_EQ(written(-1e-12, AngleFormat::dms, AngleAxis::longitude), "0\u00b000'00.000000\"E");
  // The decimal form keeps a plain sign and ten decimals, with no hemisphere letter.
  EXPECT_EQ(written(39.5, AngleFormat::decimal, AngleAxis::latitude), "39.5000000000");
}

}  // namespace
