// A shapefile's .prj: written for every destination GIS programs can read it
// for, taken as the source when --from is omitted, and compared with --from.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunTool.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using qageocvt::test::readFile;
using qageocvt::test::runCommand;
using qageocvt::test::runGeocvt;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;
namespace fs = std::filesystem;

// These paths come from a directory the build defines. kShapes is a stem without an extension, so
// each file of the layer is reached by adding its own suffix.
const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kShapes = kExamples + "/shapefiles/beijing54-gk20-marks";
const std::string kGaussKruger = kExamples + "/beijing54-gk20.gcd";
const std::string kLambert = kExamples + "/wgs84-lambert-china.gcd";

// The example layer beside out/NAME.*, without a .prj.
std::string copyLayer(const TempDir& dir, const std::string& name) {
  // The .prj is left out so that each test decides where the source system comes from. Overwriting
  // lets a name be used twice in one directory.
  for (const char* e : {"shp", "shx", "dbf", "cpg"})
    fs::copy_file(kShapes + "." + e, dir.file(name + "." + e),
                  fs::copy_options::overwrite_existing);
  return dir.file(name + ".shp");
}

// geocvt crs's reading of a system: its "as converted:" line.
std::string asConverted(const std::string& system) {
  // The result runs from the marker to the end of the output, so anything printed after that line
  // is compared too. Without the marker, the tool's error text comes back in parentheses, and a
  // failed comparison then shows why the system was not read.
  const auto result = runGeocvt({"crs", system});
  const auto at = result.out.find("as converted: ");
  return at == std::string::npos ? "(" + result.err + ")" : result.out.substr(at);
}

bool haveGdal() {
  return runCommand("command -v ogrinfo >/dev/null 2>&1").status == 0;
}

TEST(ShapefilePrj, EveryDestinationGetsAPrjThatGdalReadsAsTheSameSystem) {
  // The skip leaves the whole test body, so the geocentric check at the end does not run either.
  if (!haveGdal()) GTEST_SKIP() << "GDAL's ogrinfo is not installed";
  struct Row {
    std::string to;
    const char* epsg;  // the code ogrinfo names; empty: none registered
  };
  // Codes: the registered systems identical to each destination (projinfo);
  // the Lambert example and the user ellipsoid have none, and are compared by
  // reading gdalsrsinfo's PROJ string back.
  const Row rows[] = {
      {"EPSG:4547", "4547"},
      {"EPSG:4526", "4526"},
      {"EPSG:2383", "2383"},
      {"EPSG:32750", "32750"},
      {"EPSG:2154", "2154"},
      {kGaussKruger, "2436"},
      {kLambert, ""},
      {"+proj=tmerc +lon_0=117 +k=0.9999 +x_0=250000 +a=6378300 +b=6356800", ""},
  };
  // Each row writes the same out.shp and out.prj. The exit code is therefore asserted first: after
  // a failed run, the .prj of the row before could be read as this row's.
  TempDir dir;
  const std::string in = copyLayer(dir, "in");
  for (const Row& row : rows) {
    const auto r = runGeocvt(
        {"convert", "--from", kGaussKruger, "--to", row.to, "-i", in, "-o", dir.file("out.shp")});
    ASSERT_EQ(r.exitCode, 0) << row.to << ": " << r.err;
    ASSERT_TRUE(fs::exists(dir.file("out.prj"))) << row.to;
    if (*row.epsg != '\0') {
      const auto info = runCommand("ogrinfo -ro -so -al '" + dir.file("out.shp") + "'");
      // The two closing brackets make the ID the last item of the element around it, where WKT
      // puts a system's own code. They also end the number, so 2436 cannot match the start of a
      // longer code.
      EXPECT_NE(info.output.find(std::string("ID[\"EPSG\",") + row.epsg + "]]"), std::string::npos)
          << row.to << ":\n"
          << info.output;
    } else {
      const auto gdal = runCommand("gdalsrsinfo -o proj4 '" + dir.file("out.prj") + "'");
      // Keeps the text from the first plus sign to the last character that is neither a blank nor
      // a newline, so that it can be passed as one argument.
      std::string proj = gdal.output.substr(gdal.output.find('+'));
      proj = proj.substr(0, proj.find_last_not_of(" \n") + 1);
      // Both sides go through geocvt crs, so a different spelling or order of the PROJ parameters
      // does not count as a difference.
      EXPECT_EQ(asConverted(proj), asConverted(row.to)) << row.to << " read by GDAL as " << proj;
    }
  }
  // Geocentric coordinates have no ESRI form: no .prj, and none left behind.
  const auto r = runGeocvt({"convert", "--from", kGaussKruger, "--to", "EPSG:4978", "-i", in, "-o",
                            dir.file("out.shp")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The last row left an out.prj here, so its absence shows that this run removed it.
  EXPECT_FALSE(fs::exists(dir.file("out.prj")));
}

TEST(ShapefilePrj, InputWithoutFromTakesItsPrj) {
  TempDir dir;
  const std::string in = copyLayer(dir, "in");
  // The copied layer has no .prj, so this first step must name its source. It produces utm.shp
  // with the utm.prj that the next run depends on.
  auto r = runGeocvt({"convert", "--from", kGaussKruger, "--to", "EPSG:32650", "-i", in, "-o",
                      dir.file("utm.shp")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runGeocvt(
      {"convert", "--to", "EPSG:4326", "-i", dir.file("utm.shp"), "-o", dir.file("byprj.shp")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  r = runGeocvt({"convert", "--from", "EPSG:32650", "--to", "EPSG:4326", "-i", dir.file("utm.shp"),
                 "-o", dir.file("byfrom.shp")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Equal bytes mean that the .prj and the explicit EPSG:32650 led to the same coordinates.
  EXPECT_EQ(readFile(dir.file("byprj.shp")), readFile(dir.file("byfrom.shp")));
  // Not WGS 84 geographic coordinates of the UTM numbers: they moved.
  EXPECT_NE(readFile(dir.file("byprj.shp")), readFile(dir.file("utm.shp")));
}

TEST(ShapefilePrj, AFromThatContradictsThePrjIsRefusedNamingBoth) {
  TempDir dir;
  const std::string in = copyLayer(dir, "in");
  ASSERT_EQ(runGeocvt({"convert", "--from", kGaussKruger, "--to", "EPSG:32650", "-i", in, "-o",
                       dir.file("utm.shp")})
                .exitCode,
            0);
  // EPSG:2436 shares the central meridian of 117 degrees with the UTM zone in utm.prj, so the
  // refusal has to rest on something other than the meridian.
  const std::vector<std::string> args = {"convert",          "--from", "EPSG:2436",         "--to",
                                         "EPSG:4326",        "-i",     dir.file("utm.shp"), "-o",
                                         dir.file("out.shp")};
  auto r = runGeocvt(args);
  EXPECT_EQ(r.exitCode, 2);
  // The whole error text is compared, so a change to the tool's wording has to be made here as
  // well.
  EXPECT_EQ(r.err,
            "geocvt: --from EPSG:2436 (Beijing54 Gauss-Kruger, central meridian 117\u00b0 "
            "on Beijing 1954) is not the system of " +
                dir.file("utm.prj") +
                " (WGS84 UTM, central meridian 117\u00b0 on World Geodetic System 1984); "
                "give --ignore-prj to convert from --from anyway\n");
  // The refusal must come before any output is written. This also makes the later existence check
  // meaningful, since only the run with --ignore-prj can have created out.shp.
  EXPECT_FALSE(fs::exists(dir.file("out.shp")));
  auto ignoring = args;
  ignoring.push_back("--ignore-prj");
  r = runGeocvt(ignoring);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir.file("out.shp")));
}

TEST(ShapefilePrj, NoFromAndNoPrjIsRefused) {
  TempDir dir;
  const std::string in = copyLayer(dir, "in");
  const auto r = runGeocvt({"convert", "--to", "EPSG:4326", "-i", in, "-o", dir.file("out.shp")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err,
            "geocvt: --from is required: " + in + " has no .prj (" + dir.file("in.prj") + ")\n");
  // Points from standard input have no file a .prj could stand beside, so the message differs from
  // the shapefile's and names no path.
  const auto points = runGeocvt({"convert", "--to", "EPSG:4326"}, "P1 500000 4000000 0\n");
  EXPECT_EQ(points.exitCode, 2);
  EXPECT_EQ(points.err, "geocvt: --from is required (only a shapefile's .prj can give it)\n");
}

}  // namespace
