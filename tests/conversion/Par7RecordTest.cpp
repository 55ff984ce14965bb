// The record of the systems seven parameters were solved between: written
// beside the values in one save, read back whole, and not used when it is
// damaged or belongs to other values.
#include <gtest/gtest.h>

#include <qageocvt/QaPar7Cvt.h>

#include <cmath>
#include <string>

#include "conversion/ParameterFileLoaders.h"
#include "datum/Par7Record.h"
#include "geocvt/GeoConstants.h"
#include "support/TempDir.h"

namespace qageocvt {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

constexpr double kDeg = kDegToRad;

// The fields that the tests read back are ellipsoid code 1, projection code 2, the central
// meridian in radians, the false easting and scale 1. Ellipsoid, projection and scale all differ
// from wgs84Utm50, so a record that came back with its two systems swapped would fail the
// comparison.
CoordinateSystemParameters beijing54GaussKruger() {
  return {1, 2, 0, 0, 0, 117 * kDeg, 500000, 0, 1, 0, ""};
}
CoordinateSystemParameters wgs84Utm50() {
  return {0, 3, 0, 0, 0, 117 * kDeg, 500000, 0, 0.9996, 0, ""};
}

// Example-like values with digits beyond the sixteen that the file keeps.
constexpr Par7Values kValues = {
    -15.796207751147451,   154.39705913793301,     82.301012134645133,    -5.7996077544878567e-6,
    4.3004628286712854e-6, -9.7002269427399337e-6, -2.7995808352665461e-6};

Par7Record exampleRecord() {
  return {"beijing54-gk20.gcd", beijing54GaussKruger(), "wgs84-utm50n.gcd", wgs84Utm50()};
}

// Saves into a file that already holds another section, then reads it by two routes:
// loadDatumParameters, which gives the record with the values, and CQaPar7Cvt::Load4File, which
// gives the values alone.
TEST(Par7Record, ComesBackWithTheValuesAndKeepsOtherSections) {
  TempDir dir;
  const std::string path = dir.file("p.gcd");
  writeFile(path, "[GeoCvtInf]\nEllipsoid=1\nProjectid=2\n");
  const Par7Record record = exampleRecord();
  ASSERT_TRUE(savePar7File(path, kValues, &record));

  DatumParameters loaded;
  std::string error;
  ASSERT_TRUE(loadDatumParameters(path, &loaded, &error)) << error;
  ASSERT_TRUE(loaded.record) << loaded.recordProblem;
  EXPECT_EQ(loaded.record->sourceName, "beijing54-gk20.gcd");
  EXPECT_EQ(loaded.record->destinationName, "wgs84-utm50n.gcd");
  // Angles go through degrees in the file: equal to rounding.
  for (const auto& [got, want] : {std::pair{loaded.record->source, record.source},
                                  std::pair{loaded.record->destination, record.destination}}) {
    EXPECT_EQ(got.ellipsoid, want.ellipsoid);
    EXPECT_EQ(got.projection, want.projection);
    // 117 degrees is about 2.042 rad, where neighbouring doubles lie 4.4e-16 apart, so 1e-15
    // allows two steps of rounding.
    EXPECT_NEAR(got.centralMeridian, want.centralMeridian, 1e-15);
    EXPECT_EQ(got.falseEasting, want.falseEasting);
    EXPECT_EQ(got.scale, want.scale);
  }
  // The older section has to survive as one unbroken run of text, with its key order and line
  // ends.
  EXPECT_NE(readFile(path).find("[GeoCvtInf]\nEllipsoid=1\nProjectid=2\n"), std::string::npos);
  // CQaPar7Cvt's own reader takes the values as before and ignores the record.
  CQaPar7Cvt plain;
  ASSERT_EQ(plain.Load4File(path.c_str()), 1);
  double dx = 0, dy, dz, rx, ry, rz, scale;
  plain.Get_Cvt_Par(&dx, &dy, &dz, &rx, &ry, &rz, &scale);
  // kValues[0] has seventeen significant digits and the file keeps sixteen, so a difference in the
  // last place is allowed.
  EXPECT_DOUBLE_EQ(dx, kValues[0]);
}

TEST(Par7Record, NamesAreKeptOnOneLine) {
  TempDir dir;
  const std::string path = dir.file("p.gcd");
  Par7Record record = exampleRecord();
  // Both line-break characters are removed, with no space put in their place. Left in, the line
  // feed would end the name early and start a stray line in the section.
  record.sourceName = "two\nlines\r.gcd";
  ASSERT_TRUE(savePar7File(path, kValues, &record));
  DatumParameters loaded;
  std::string error;
  ASSERT_TRUE(loadDatumParameters(path, &loaded, &error)) << error;
  ASSERT_TRUE(loaded.record) << loaded.recordProblem;
  EXPECT_EQ(loaded.record->sourceName, "twolines.gcd");
  EXPECT_EQ(loaded.record->destination.projection, 3) << "the name's line break shifted no key";
}

// Each case saves a good file, damages one line of its text and loads it again. Loading must still
// succeed, because the seven values can be read without the record; only the record stays empty,
// and recordProblem says why.
TEST(Par7Record, IsNotUsedWhenDamagedOrWrittenForOtherValues) {
  struct Case {
    const char* what;
    std::string (*edit)(std::string);
    const char* problem;  // part of the reason
  } cases[] = {
      {"values saved again by the library alone",
       [](std::string text) {
         const auto at = text.find("Dx=");
         // The length stops short of the line feed, so the next key keeps its own line. Dx becomes
         // 100 where the record was written for about -15.796.
         return text.replace(at, text.find('\n', at) - at, "Dx=1.000000000000000e+002");
       },
       "written for other values"},
      {"a system key missing",
       [](std::string text) {
         const auto at = text.find("DestinationProjectid=");
         // The extra 1 takes the line feed as well, so the key goes without leaving an empty line.
         return text.erase(at, text.find('\n', at) + 1 - at);
       },
       "DestinationProjectid is missing"},
      {"a code that is no integer",
       [](std::string text) {
         const auto at = text.find("SourceEllipsoid=");
         // Inserted just before the line feed, this turns code 1 into 1.5, which must be refused
         // and not cut down to 1.
         return text.insert(text.find('\n', at), ".5");
       },
       "SourceEllipsoid is not a valid value"},
      {"another mapping",
       [](std::string text) {
         const auto at = text.find("Maps=");
         return text.replace(at, text.find('\n', at) - at, "Maps=SourceToDestination");
       },
       "Maps is not DestinationToSource"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("p.gcd");
    const Par7Record record = exampleRecord();
    ASSERT_TRUE(savePar7File(path, kValues, &record));
    writeFile(path, c.edit(readFile(path)));
    DatumParameters loaded;
    std::string error;
    ASSERT_TRUE(loadDatumParameters(path, &loaded, &error)) << c.what << ": " << error;
    EXPECT_FALSE(loaded.record) << c.what;
    EXPECT_NE(loaded.recordProblem.find(c.problem), std::string::npos)
        << c.what << ": " << loaded.recordProblem;
  }
}

}  // namespace
}  // namespace qageocvt
