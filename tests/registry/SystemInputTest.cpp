// Systems named the field's ways become the library's parameter sets exactly,
// and what the library cannot express is refused with its reason.
#include <gtest/gtest.h>

#include <proj.h>

#include <cmath>
#include <optional>
#include <string>

#include "conversion/Conversion.h"
#include "geocvt/CoordinateSystemParameters.h"
#include "geocvt/GeoConstants.h"
#include "registry/SystemInput.h"
#include "support/TempDir.h"

namespace {

using qageocvt::ConversionSystem;
using qageocvt::CoordinateSystemParameters;

// One way of naming a system and the parameter set it must become. Lengths are in metres and the
// meridian is in degrees, although the library holds angles in radians.
struct Mapping {
  const char* input;
  int ellipsoid;
  int projection;
  double centralMeridianDeg;
  double falseEasting;
  double falseNorthing;
  double scale;  // the Lambert kind: not checked here
  // Says where the row comes from, and is printed when a check fails.
  const char* source;
};

// Expected values are the registry's definitions (projinfo EPSG:NNNN, PROJ 9.1
// with its proj.db) read in the library's codes: ellipsoid 0 WGS84, 1
// Krassowsky, 2 IAG 1975, 3 CGCS2000/GRS80 (same axes to 0.1 mm); projection 0
// geodetic, 1 TM, 2 GK, 3 UTM, 4 Lambert, 5 geocentric.
const Mapping kMappings[] = {
    {"EPSG:4326", 0, 0, 0, 0, 0, 0, "WGS 84 geographic 2D"},
    {"epsg:4979", 0, 0, 0, 0, 0, 0, "WGS 84 geographic 3D, lower-case prefix"},
    {"EPSG:4490", 3, 0, 0, 0, 0, 0, "CGCS2000 geographic"},
    {"EPSG:4978", 0, 5, 0, 0, 0, 0, "WGS 84 geocentric"},
    {"EPSG:4547", 3, 2, 114, 500000, 0, 1, "CGCS2000 3-degree GK CM 114E: k = 1"},
    {"EPSG:4526", 3, 2, 114, 38500000, 0, 1, "CGCS2000 3-degree GK zone 38: zone in false easting"},
    {"EPSG:4498", 3, 2, 117, 20500000, 0, 1, "CGCS2000 6-degree GK zone 20"},
    {"EPSG:2435", 1, 2, 114, 500000, 0, 1, "Beijing 1954 3-degree GK CM 114E"},
    {"EPSG:2383", 2, 2, 114, 500000, 0, 1, "Xian 1980 3-degree GK CM 114E"},
    {"EPSG:32650", 0, 3, 117, 500000, 0, 0.9996, "WGS 84 UTM 50N: 6 * 50 - 183 = 117"},
    {"EPSG:32750", 0, 3, 117, 500000, 10000000, 0.9996, "WGS 84 UTM 50S"},
    {"EPSG:2154", 3, 4, 3, 700000, 6600000, 0, "RGF93 Lambert-93 (GRS80), TOWGS84 zeros"},
    {"+proj=utm +zone=33 +south +ellps=WGS84", 0, 3, 15, 500000, 10000000, 0.9996,
     "PROJ string without +type=crs"},
    {"+proj=tmerc +lon_0=120 +k=0.9999 +x_0=250000 +ellps=krass +type=crs", 1, 1, 120, 250000, 0,
     0.9999, "TM with k != 1 is kind 1"},
    {"+proj=tmerc +lon_0=117 +k=0.9996 +x_0=500000 +datum=WGS84", 0, 3, 117, 500000, 0, 0.9996,
     "a UTM zone written as tmerc is UTM"},
    {"+proj=tmerc +lat_0=10 +lon_0=117 +k=1 +ellps=WGS84", 0, 1, 117, 0, 0, 1,
     "k = 1 off the equator is kind 1, not GK"},
    {"+proj=longlat +a=6378000 +b=6357000", 4, 0, 0, 0, 0, 0, "user-defined axes"},
};

// Loads each input and reads the parameters back from the converter itself, so the check covers
// what the conversion will use and not an intermediate result of the parsing.
TEST(SystemInput, MapsRegisteredSystemsToTheLibrarysParameterSets) {
  for (const Mapping& row : kMappings) {
    ConversionSystem system;
    std::string error;
    // A refused input ends the test, since the parameters of a system that was not loaded mean
    // nothing.
    ASSERT_TRUE(qageocvt::loadSystem(row.input, &system, &error)) << row.input << ": " << error;
    const CoordinateSystemParameters p = qageocvt::parametersOf(system.cvt);
    EXPECT_EQ(p.ellipsoid, row.ellipsoid) << row.input << " (" << row.source << ")";
    EXPECT_EQ(p.projection, row.projection) << row.input << " (" << row.source << ")";
    // These two kinds have no projection to describe, so the zeros in their rows are placeholders
    // and are not compared.
    if (row.projection == qageocvt::kProjGeodetic || row.projection == qageocvt::kProjGeocentric)
      continue;
    // Compared with a tolerance because the angle has been turned into radians and back.
    EXPECT_NEAR(p.centralMeridian * qageocvt::kRadToDeg, row.centralMeridianDeg, 1e-12)
        << row.input;
    // Exact, since the metres should pass through unchanged. Where the zone is part of the easting
    // it must stay there: zone 38 gives 38 * 1000000 + 500000 = 38500000, and its meridian is 38 *
    // 3 = 114.
    EXPECT_EQ(p.falseEasting, row.falseEasting) << row.input;
    EXPECT_EQ(p.falseNorthing, row.falseNorthing) << row.input;
    if (row.projection != qageocvt::kProjLambert) EXPECT_EQ(p.scale, row.scale) << row.input;
  }
}

// Axes that match none of the named ellipsoids must be carried as numbers and not replaced by the
// nearest named one.
TEST(SystemInput, UserAxesAreKeptAsGiven) {
  ConversionSystem system;
  std::string error;
  ASSERT_TRUE(qageocvt::loadSystem("+proj=longlat +a=6378000 +b=6357000", &system, &error))
      << error;
  EXPECT_EQ(qageocvt::parametersOf(system.cvt).ellipsoid, qageocvt::kEllipsoidUserDefined);
  // The ellipsoid code alone says nothing about the lengths, so the axes are asked for separately,
  // as the geocentric step would see them.
  const qageocvt::EllipsoidAxes axes = qageocvt::geocentricAxes(system.cvt);
  EXPECT_EQ(axes.a, 6378000);  // hand: the +a given
  EXPECT_EQ(axes.b, 6357000);  // hand: the +b given
}

TEST(SystemInput, LambertParallelsAndOriginAreTheRegistrys) {
  ConversionSystem system;
  std::string error;
  ASSERT_TRUE(qageocvt::loadSystem("EPSG:2154", &system, &error)) << error;
  // projinfo EPSG:2154: lat_1=49, lat_2=44, lat_0=46.5
  EXPECT_EQ(system.lambertParallels.first, 49);
  // The parallels are kept in degrees beside the converter, while the latitude of origin below
  // comes from the converter in radians. That is why one comparison is exact and the other needs a
  // tolerance.
  EXPECT_EQ(system.lambertParallels.second, 44);
  EXPECT_NEAR(qageocvt::parametersOf(system.cvt).originLatitude * qageocvt::kRadToDeg, 46.5, 1e-12);
}

// Every form PROJ writes EPSG:NNNN in reads back as the same parameter set.
TEST(SystemInput, EveryFormOfOneSystemReadsAlike) {
  // Chosen to cover the kinds of system: geodetic, Gauss-Kruger without and with the zone in the
  // easting, another ellipsoid, southern UTM, two-parallel Lambert and geocentric.
  const char* codes[] = {"EPSG:4326",  "EPSG:4547", "EPSG:4526", "EPSG:2435",
                         "EPSG:32750", "EPSG:2154", "EPSG:4978"};
  qageocvt::test::TempDir dir;
  PJ_CONTEXT* ctx = proj_context_create();
  for (const char* code : codes) {
    // The set loaded from the bare code is what the other forms are measured against.
    ConversionSystem reference;
    std::string error;
    ASSERT_TRUE(qageocvt::loadSystem(code, &reference, &error)) << code << ": " << error;
    // PROJ's own object is needed just to write the texts; the library reads them without seeing
    // it.
    PJ* crs = proj_create(ctx, code);
    ASSERT_NE(crs, nullptr) << code;
    // Each proj_as_* call may reuse the buffer of the one before: copied.
    auto copy = [](const char* text) {
      // PROJ returns null for a form it cannot write, and building a string from null is
      // undefined, so that case becomes an empty optional.
      return text ? std::optional<std::string>(text) : std::nullopt;
    };
    struct Form {
      const char* name;
      std::optional<std::string> text;
    };
    // The geocentric system is not asked for in ESRI WKT, so its entry is empty by design.
    const bool geocentric = std::string(code) == "EPSG:4978";
    const Form forms[] = {
        {"WKT2", copy(proj_as_wkt(ctx, crs, PJ_WKT2_2019, nullptr))},
        {"WKT1", copy(proj_as_wkt(ctx, crs, PJ_WKT1_GDAL, nullptr))},
        {"ESRI WKT",
         geocentric ? std::nullopt : copy(proj_as_wkt(ctx, crs, PJ_WKT1_ESRI, nullptr))},
        {"PROJ string", copy(proj_as_proj_string(ctx, crs, PJ_PROJ_5, nullptr))},
        {"PROJJSON", copy(proj_as_projjson(ctx, crs, nullptr))},
    };
    for (const Form& form : forms) {
      // An empty form is accepted for the geocentric code alone. For another code it fails here,
      // so a form that PROJ stops writing cannot drop out of the test unnoticed.
      if (!form.text) {
        EXPECT_TRUE(geocentric) << code << " has no " << form.name;
        continue;
      }
      ConversionSystem read;
      ASSERT_TRUE(qageocvt::loadSystem(*form.text, &read, &error))
          << code << " as " << form.name << ": " << error;
      // Equality of the whole parameter set, with no tolerance: a text that loses digits on the
      // way would show up here.
      EXPECT_EQ(qageocvt::parametersOf(read.cvt), qageocvt::parametersOf(reference.cvt))
          << code << " as " << form.name;
      // The same text in a file, as a .prj beside a shapefile.
      const std::string path = dir.path() + "/system.prj";
      // The same path is overwritten for each form, so the file holds one definition at a time.
      qageocvt::test::writeFile(path, *form.text);
      // The argument is now a path and no longer a definition, so loadSystem has to tell the two
      // apart and read the file's contents.
      ASSERT_TRUE(qageocvt::loadSystem(path, &read, &error)) << code << " in a file: " << error;
      EXPECT_EQ(qageocvt::parametersOf(read.cvt), qageocvt::parametersOf(reference.cvt))
          << code << " as " << form.name << " in a file";
    }
    // Released after the forms have been copied and read, and before the context that it belongs
    // to.
    proj_destroy(crs);
  }
  proj_context_destroy(ctx);
}

// A parameter file given to loadSystem must end in the same state as one given straight to
// loadCoordinateSystem, which serves as the reference.
TEST(SystemInput, ParameterFilesReadAsBefore) {
  ConversionSystem system;
  std::string error;
  // QAGEOCVT_EXAMPLES has to be supplied as a string by the build; it is the folder of the example
  // files.
  const std::string path = std::string(QAGEOCVT_EXAMPLES) + "/wgs84-geodetic.gcd";
  ASSERT_TRUE(qageocvt::loadSystem(path, &system, &error)) << error;
  CQaGeoCvt direct;
  ASSERT_TRUE(qageocvt::loadCoordinateSystem(path, &direct, &error)) << error;
  EXPECT_EQ(qageocvt::parametersOf(system.cvt), qageocvt::parametersOf(direct));
  // A system from a parameter file is named by its path and carries no definition text.
  EXPECT_EQ(system.name, path);
  EXPECT_TRUE(system.definition.empty());
}

// An input that must be refused, with the wording the user gets.
struct RefusalCase {
  const char* input;
  const char* message;  // the whole message, or its start when it ends in "..."
};

// Each message names the system and the reason, as a user reads it.
const RefusalCase kRefusals[] = {
    {"EPSG:3857", "EPSG:3857 is a Mercator projection, which this library does not convert"},
    {"EPSG:3395", "EPSG:3395 is a Mercator projection, which this library does not convert"},
    {"EPSG:28992",
     "EPSG:28992 is a Oblique Stereographic projection, which this library does not convert"},
    {"+proj=omerc +lat_0=4 +lonc=102 +alpha=323 +k=0.99984 +x_0=804671 +y_0=0 +ellps=GRS80",
     "the system given is a Hotine Oblique Mercator (variant B) projection, which this library "
     "does not convert"},
    {"EPSG:27572",
     "EPSG:27572 counts longitudes from the Paris meridian (2.33722917\u00b0 from Greenwich); "
     "this library counts them from Greenwich only"},
    {"EPSG:2227",
     "EPSG:2227 has its Easting axis in US survey foot; this library takes lengths in metres "
     "only"},
    {"GEOGCS[\"grads\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
     "PRIMEM[\"Greenwich\",0],UNIT[\"grad\",0.015707963267949]]",
     "\"grads\" has its Longitude axis in grad; this library takes angles in degrees only"},
    {"EPSG:5773", "EPSG:5773 is a vertical system, which this library has no height step for"},
    {"EPSG:9518",
     "EPSG:9518 is a compound system (horizontal and vertical), which this library has no "
     "height step for; give its horizontal part"},
    {"+proj=tmerc +lon_0=117 +ellps=krass +towgs84=15.8,-154.4,-82.3",
     "+proj=tmerc +lon_0=117 +ellps=krass +towgs84=15.8,-154.4,-82.3 carries a transformation "
     "to another datum (+towgs84 or TOWGS84 other than zeros), which this library does not "
     "apply from a system; give the system without it and the seven parameters with --par7"},
    {"+proj=lcc +lat_1=33.3333333 +lat_2=45.6666667 +ellps=WGS84",
     "+proj=lcc +lat_1=33.3333333 +lat_2=45.6666667 +ellps=WGS84 has standard parallels "
     "33.3333333\u00b0 and 45.6666667\u00b0, which this library cannot hold (one of them to "
     "0.001\u00b0, both from 0 to 90\u00b0 north)"},
    {"EPSG:2192",
     "EPSG:2192 is a Lambert conic conformal (1SP) projection with a scale factor other than 1, "
     "which this library's two-parallel Lambert cannot express"},
    {"EPSG:99999", "EPSG:99999 is neither a coordinate-system file nor a system PROJ knows..."},
    {"nonsense", "nonsense is neither a coordinate-system file nor a system PROJ knows..."},
    {"missing.gcd", "coordinate-system file missing.gcd does not exist"},
};

// Checks the wording as well as the refusal, so an input turned down for the wrong reason fails
// too. A fresh system and error string for each row keep one message from passing for the next.
TEST(SystemInput, RefusesWhatTheLibraryCannotExpressWithTheReason) {
  for (const RefusalCase& row : kRefusals) {
    ConversionSystem system;
    std::string error;
    EXPECT_FALSE(qageocvt::loadSystem(row.input, &system, &error)) << row.input;
    std::string expected = row.message;
    // The length is tested first because size() - 3 is unsigned and would wrap round for a shorter
    // text.
    if (expected.size() > 3 && expected.substr(expected.size() - 3) == "...") {
      // Cuts the three dots, so that what remains is the required start and the rest of the
      // message is left open.
      expected.resize(expected.size() - 3);
      // If the error is shorter than the expected start, substr returns what there is and the
      // comparison fails, without an exception.
      EXPECT_EQ(error.substr(0, expected.size()), expected) << row.input;
    } else {
      EXPECT_EQ(error, expected) << row.input;
    }
  }
}

// Runs the conversion twice with the same destination, first from a different datum on the same
// ellipsoid and then from the same datum. Equal axes alone must therefore not silence the warning.
TEST(SystemInput, NamedDatumsOnOneEllipsoidAreWarnedAbout) {
  std::string error;
  // RGF93 and CGCS2000 share GRS80's axes (the library's ellipsoid 3) but are
  // different datums.
  qageocvt::ConversionFiles files{
      "EPSG:4171", "EPSG:4547", "", std::nullopt, "", qageocvt::HeightStep::toLocal, nullptr};
  // Replaces the null loader of the initialiser above, so that the two codes are read through the
  // registry. The lambda captures nothing and merely forwards.
  files.loadSystem = [](const std::string& input, ConversionSystem* system, std::string* e) {
    return qageocvt::loadSystem(input, system, e);
  };
  auto conversion = qageocvt::loadConversion(files, &error);
  ASSERT_TRUE(conversion) << error;
  auto warnings = qageocvt::conversionWarnings(*conversion);
  // An ASSERT, because the next check indexes the first warning and needs it to exist.
  ASSERT_EQ(warnings.size(), 1u);
  // The message gives the datum names as the registry has them, not the codes that were typed, so
  // the user can see what differs.
  EXPECT_EQ(warnings[0],
            "no datum shift: the positions are kept geocentric (the source lies on Reseau "
            "Geodesique Francais 1993 v1, the destination on China 2000, and no seven "
            "parameters are given)");
  // Just the source changes; the destination and the loader set above are reused for the second
  // run.
  files.from = "EPSG:4490";  // CGCS2000 to CGCS2000: nothing to say
  conversion = qageocvt::loadConversion(files, &error);
  ASSERT_TRUE(conversion) << error;
  EXPECT_TRUE(qageocvt::conversionWarnings(*conversion).empty());
}

}  // namespace
