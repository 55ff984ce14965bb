// Library systems written for other programs: named by EPSG code when a
// registered system is identical, and read back as the same system.
#include <gtest/gtest.h>

#include <string>

#include "conversion/Conversion.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/GeoConstants.h"
#include "registry/SystemInput.h"
#include "registry/SystemToProj.h"

namespace {

using qageocvt::CoordinateSystemParameters;

// An empty code marks a row whose system must still be described, but without naming any
// registered one.
struct Identification {
  CoordinateSystemParameters parameters;  // angles in degrees here, converted below
  const char* code;
  const char* why;
};

// Builds a row from table indices, so its axes always match its ellipsoid and its scale its
// projection kind. The central meridian comes in degrees and is stored in radians: 114 becomes
// about 1.98968. Fields not assigned here keep the struct's defaults.
CoordinateSystemParameters tm(int ellipsoid, int kind, double cmDeg, double fe, double fn) {
  CoordinateSystemParameters p;
  p.ellipsoid = ellipsoid;
  p.projection = kind;
  CQaGeoCvt::GetEplsDefPar(ellipsoid, &p.semiMajorAxis, &p.semiMinorAxis, nullptr);
  CQaGeoCvt::GetProjDefPar(kind, &p.scale);
  p.centralMeridian = cmDeg * qageocvt::kDegToRad;
  p.falseEasting = fe;
  p.falseNorthing = fn;
  return p;
}

// Also serves the geocentric row (kind 5): the meridian and both offsets are zero, so only
// ellipsoid and kind tell these rows apart.
CoordinateSystemParameters geodetic(int ellipsoid, int kind) {
  return tm(ellipsoid, kind, 0, 0, 0);
}

// Codes from the EPSG dataset (projinfo --searchpaths; names as PROJ 9.1 gives
// them): the registered system on the code's datum with the same projection.
const Identification kIdentifications[] = {
    {tm(3, 2, 114, 500000, 0), "EPSG:4547", "CGCS2000 / 3-degree Gauss-Kruger CM 114E"},
    {tm(3, 2, 114, 38500000, 0), "EPSG:4526", "CGCS2000 / 3-degree Gauss-Kruger zone 38"},
    {tm(1, 2, 114, 500000, 0), "EPSG:2435", "Beijing 1954 / 3-degree Gauss-Kruger CM 114E"},
    {tm(2, 2, 114, 500000, 0), "EPSG:2383", "Xian 1980 / 3-degree Gauss-Kruger CM 114E"},
    {tm(0, 3, 117, 500000, 0), "EPSG:32650", "WGS 84 / UTM zone 50N"},
    {tm(0, 3, 117, 500000, 10000000), "EPSG:32750", "WGS 84 / UTM zone 50S"},
    {geodetic(0, 0), "EPSG:4326", "WGS 84"},
    {geodetic(3, 0), "EPSG:4490", "China Geodetic Coordinate System 2000"},
    {geodetic(0, 5), "EPSG:4978", "WGS 84 geocentric"},
    {tm(0, 3, 117, 400000, 0), "", "UTM scale but not a UTM zone's false easting"},
    {tm(3, 2, 114.5, 500000, 0), "", "no registered CGCS2000 zone on 114.5E"},
};

TEST(SystemOutput, NamesTheRegisteredSystemThatIsIdentical) {
  for (const Identification& row : kIdentifications) {
    // A new converter for each row keeps settings of the previous row from reaching this one.
    CQaGeoCvt cvt;
    qageocvt::setParameters(&cvt, row.parameters);
    std::string error;
    // With an empty definition the description can rest only on the converter's parameters, which
    // is what the lookup has to identify.
    const auto description = qageocvt::describeInRegistry(cvt, "", &error);
    // The assertion comes first because the next line dereferences the description; rows with an
    // empty code need one too.
    ASSERT_TRUE(description) << row.why << ": " << error;
    EXPECT_EQ(description->code, row.code) << row.why << " (" << description->name << ")";
  }
}

TEST(SystemOutput, EveryFormReadsBackAsTheSameSystem) {
  const char* inputs[] = {"EPSG:4547", "EPSG:2435", "EPSG:32750", "EPSG:2154",
                          "+proj=tmerc +lon_0=120 +k=0.9999 +x_0=250000 +a=6378300 +b=6356800"};
  for (const char* input : inputs) {
    qageocvt::ConversionSystem system;
    std::string error;
    ASSERT_TRUE(qageocvt::loadSystem(input, &system, &error)) << input << ": " << error;
    // The first pass rebuilds the system from its parameters, the second starts from the loaded
    // definition. With five inputs and four written forms that makes 40 readings back.
    for (const std::string& definition : {std::string(), system.definition}) {
      const auto description = qageocvt::describeInRegistry(system.cvt, definition, &error);
      ASSERT_TRUE(description) << input << ": " << error;
      for (const std::string& text : {description->wkt2, description->esriWkt,
                                      description->projString, description->projJson}) {
        qageocvt::ConversionSystem back;
        ASSERT_TRUE(qageocvt::loadSystem(text, &back, &error)) << input << ": " << error;
        // The comparison is with the parameters first loaded, so a loss in either writing or
        // reading shows. A mismatch does not stop the remaining forms.
        EXPECT_EQ(qageocvt::parametersOf(back.cvt), qageocvt::parametersOf(system.cvt))
            << input << " written as " << text;
      }
    }
  }
}

// One converter is described twice and only the definition argument changes, so the differing
// codes come from that argument and not from the parameters.
TEST(SystemOutput, KeepsTheDatumOfTheDefinitionGiven) {
  // GRS80 is the library's ellipsoid 3 (CGCS2000); RGF93's own definition keeps
  // its datum and its registered code.
  qageocvt::ConversionSystem system;
  std::string error;
  ASSERT_TRUE(qageocvt::loadSystem("EPSG:2154", &system, &error)) << error;
  const auto given = qageocvt::describeInRegistry(system.cvt, system.definition, &error);
  ASSERT_TRUE(given) << error;
  EXPECT_EQ(given->code, "EPSG:2154");
  EXPECT_EQ(given->name, "RGF93 v1 / Lambert-93");
  const auto rebuilt = qageocvt::describeInRegistry(system.cvt, "", &error);
  ASSERT_TRUE(rebuilt) << error;
  EXPECT_EQ(rebuilt->code, "");  // no CGCS2000 Lambert system is registered
}

}  // namespace
