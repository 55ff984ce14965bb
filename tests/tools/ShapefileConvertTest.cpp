// geocvt convert on shapefiles, checked against GDAL's ogr2ogr reprojecting the
// same files with the equivalent PROJ definitions, and on damaged input.
#include <gtest/gtest.h>
#include <shapefil.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RunTool.h"
#include "support/ChildProcess.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace {

using qageocvt::test::readFile;
using qageocvt::test::runCommand;
using qageocvt::test::runGeocvt;
using qageocvt::test::TempDir;
using qageocvt::test::writeFile;
namespace fs = std::filesystem;

const std::string kExamples = QAGEOCVT_EXAMPLES;
const std::string kShapes = kExamples + "/shapefiles/beijing54-gk20-";
const std::string kGaussKruger = kExamples + "/beijing54-gk20.gcd";
const std::string kUtm = kExamples + "/wgs84-utm50n.gcd";
const std::string kGeodetic = kExamples + "/wgs84-geodetic.gcd";
const std::string kPar7 = kExamples + "/beijing54-to-wgs84.par7.gcd";

// examples/beijing54-gk20.gcd and wgs84-utm50n.gcd as PROJ strings, for the
// layers' systems.
const std::string kProjGaussKruger =
    "+proj=tmerc +lat_0=0 +lon_0=117 +k=1 +x_0=500000 +y_0=0 +ellps=krass +units=m +no_defs";
const std::string kProjUtm = "+proj=utm +zone=50 +datum=WGS84 +units=m +no_defs";
// The chain itself as PROJ pipelines, so that heights take part as in geocvt
// (PROJ keeps the height of a 2D system unchanged otherwise): Gauss-Kruger on
// Krassovsky to geocentric, [datum step], geocentric to UTM on WGS84.
const std::string kPipelineStart =
    "+proj=pipeline +step +inv +proj=tmerc +lat_0=0 +lon_0=117 +k=1 +x_0=500000 +y_0=0 "
    "+ellps=krass +step +proj=cart +ellps=krass ";
const std::string kPipelineEnd =
    "+step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=50 "
    "+ellps=WGS84";
// examples/beijing54-to-wgs84.par7.gcd maps WGS84 onto Beijing54 in the
// coordinate-frame convention, so the pipeline runs it inverted (rotations in
// arc-seconds, scale in ppm). Checked on BJ01 first: cct gives 476934.03962
// 4395603.51640 286.91461, geocvt 476934.0396 4395603.5165 286.9137 (PROJ's
// inverse takes the transposed rotation, geocvt the exact reverse).
const std::string kPar7Step =
    "+step +inv +proj=helmert +x=-15.79620775114745 +y=154.397059137933 "
    "+z=82.30101213464513 +rx=-1.1962549697885956 +ry=0.8870341321287225 "
    "+rz=-2.0008154308971164 +s=-2.799578358136934 +convention=coordinate_frame ";

const char* const kMembers[] = {"shp", "shx", "dbf", "cpg"};

void copyExample(const std::string& name, const std::string& to) {
  for (const char* e : kMembers)
    fs::copy_file(kShapes + name + "." + e, to + "." + e, fs::copy_options::overwrite_existing);
}

struct Shape {
  int type = 0;
  std::vector<int> partStarts;
  std::vector<double> x, y, z, m;
};

std::vector<Shape> readShapes(const std::string& path) {
  std::vector<Shape> shapes;
  SHPHandle shp = SHPOpen(path.c_str(), "rb");
  if (shp == nullptr) return shapes;
  int count = 0;
  SHPGetInfo(shp, &count, nullptr, nullptr, nullptr);
  for (int i = 0; i < count; ++i) {
    SHPObject* o = SHPReadObject(shp, i);
    Shape s;
    s.type = o->nSHPType;
    s.partStarts.assign(o->panPartStart, o->panPartStart + o->nParts);
    s.x.assign(o->padfX, o->padfX + o->nVertices);
    s.y.assign(o->padfY, o->padfY + o->nVertices);
    s.z.assign(o->padfZ, o->padfZ + o->nVertices);
    s.m.assign(o->padfM, o->padfM + o->nVertices);
    shapes.push_back(std::move(s));
    SHPDestroyObject(o);
  }
  SHPClose(shp);
  return shapes;
}

// The attribute listing of ogrinfo from the first feature on (the opening lines
// name the file), and what ogrinfo wrote on standard error.
struct OgrInfo {
  std::string features;
  std::string errors;
};

OgrInfo ogrinfo(const std::string& path, const TempDir& dir) {
  const std::string err = dir.file("ogrinfo.err");
  const auto run = runCommand("ogrinfo -ro -al -geom=NO '" + path + "' 2>'" + err + "'");
  OgrInfo info;
  const std::size_t first = run.output.find("OGRFeature(");
  info.features = first == std::string::npos ? std::string() : run.output.substr(first);
  info.errors = readFile(err);
  return info;
}

// Compares every vertex of ours with ogr2ogr's within 1 mm (Z too for 3D types).
void expectSameShapes(const std::string& ours, const std::string& theirs, const std::string& row) {
  const auto a = readShapes(ours);
  const auto b = readShapes(theirs);
  ASSERT_EQ(a.size(), b.size()) << row;
  ASSERT_FALSE(a.empty()) << row;
  double worst = 0;
  for (std::size_t s = 0; s < a.size(); ++s) {
    ASSERT_EQ(a[s].type, b[s].type) << row << " record " << s + 1;
    ASSERT_EQ(a[s].partStarts, b[s].partStarts) << row << " record " << s + 1;
    ASSERT_EQ(a[s].x.size(), b[s].x.size()) << row << " record " << s + 1;
    for (std::size_t i = 0; i < a[s].x.size(); ++i) {
      const double dz = a[s].type == SHPT_POINTZ ? a[s].z[i] - b[s].z[i] : 0;
      const double d = std::hypot(a[s].x[i] - b[s].x[i], a[s].y[i] - b[s].y[i], dz);
      worst = std::max(worst, d);
      EXPECT_LT(d, 0.001) << row << " record " << s + 1 << " vertex " << i << ": geocvt "
                          << a[s].x[i] << " " << a[s].y[i] << " " << a[s].z[i] << ", ogr2ogr "
                          << b[s].x[i] << " " << b[s].y[i] << " " << b[s].z[i];
    }
  }
  ::testing::Test::RecordProperty(row + "_worst_mm", std::to_string(worst * 1000));
}

struct Comparison {
  const char* name;
  bool par7;
};

TEST(ShapefileConvert, AgreesWithOgr2ogrOnEveryExample) {
  // Reference: GDAL 3.6 ogr2ogr with PROJ 9.1 on the same files.
  const Comparison rows[] = {{"marks", false}, {"road", false}, {"parcel", false},
                             {"marks", true},  {"road", true},  {"parcel", true}};
  for (const Comparison& row : rows) {
    const std::string label = std::string(row.name) + (row.par7 ? " with par7" : "");
    TempDir dir;
    // The same file name in three folders gives the layers the same name.
    for (const char* folder : {"input", "ours", "theirs"}) fs::create_directory(dir.file(folder));
    const std::string input = dir.file("input/layer");
    copyExample(row.name, input);
    const std::string ours = dir.file("ours/layer.shp"), theirs = dir.file("theirs/layer.shp");
    std::vector<std::string> args = {"convert", "--from",       kGaussKruger, "--to", kUtm,
                                     "-i",      input + ".shp", "-o",         ours};
    if (row.par7) args.insert(args.end(), {"--par7", kPar7});
    const auto r = runGeocvt(args);
    ASSERT_EQ(r.exitCode, 0) << label << ": " << r.err;
    // Without the seven parameters the positions stay geocentric across the
    // change of ellipsoid, as the reference pipeline has them too: said, not refused.
    if (row.par7)
      EXPECT_EQ(r.err, "") << label;
    else
      EXPECT_TRUE(
          r.err.starts_with("geocvt: warning: no datum shift: the positions are kept "
                            "geocentric"))
          << label << ": " << r.err;
    const std::string transform = "-s_srs '" + kProjGaussKruger + "' -t_srs '" + kProjUtm +
                                  "' -ct '" + kPipelineStart + (row.par7 ? kPar7Step : "") +
                                  kPipelineEnd + "'";
    const auto ogr = runCommand("ogr2ogr -f 'ESRI Shapefile' " + transform + " '" + theirs + "' '" +
                                input + ".shp' 2>&1");
    ASSERT_EQ(ogr.status, 0) << label << ": " << ogr.output;
    expectSameShapes(ours, theirs, label);
    const OgrInfo mine = ogrinfo(ours, dir), reference = ogrinfo(input + ".shp", dir);
    EXPECT_EQ(mine.errors, "") << label;
    EXPECT_FALSE(mine.features.empty()) << label;
    EXPECT_EQ(mine.features, reference.features) << label;
    EXPECT_EQ(readFile(dir.file("ours/layer.dbf")), readFile(input + ".dbf")) << label;
    EXPECT_EQ(readFile(dir.file("ours/layer.cpg")), readFile(input + ".cpg")) << label;
  }
}

// A point shapefile in WGS84 longitude/latitude with one attribute per point.
void writePoints(const std::string& base, const std::vector<std::array<double, 2>>& points) {
  SHPHandle shp = SHPCreate((base + ".shp").c_str(), SHPT_POINT);
  DBFHandle dbf = DBFCreate((base + ".dbf").c_str());
  DBFAddField(dbf, "name", FTString, 10, 0);
  int i = 0;
  for (const auto& p : points) {
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &p[0], &p[1], nullptr);
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    DBFWriteStringAttribute(dbf, i, 0, ("P" + std::to_string(i + 1)).c_str());
    ++i;
  }
  SHPClose(shp);
  DBFClose(dbf);
}

TEST(ShapefileConvert, FailingShapeBecomesNullShapeInItsPlace) {
  TempDir dir;
  writePoints(dir.file("in"), {{117.0, 40.0}, {117.0, 95.0}, {116.0, 39.0}});
  const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-i", dir.file("in.shp"),
                            "-o", dir.file("out.shp")});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("record 2: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("1 of 3 shapes failed"), std::string::npos) << r.err;
  const auto shapes = readShapes(dir.file("out.shp"));
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].type, SHPT_POINT);
  EXPECT_EQ(shapes[1].type, SHPT_NULL);
  EXPECT_EQ(shapes[2].type, SHPT_POINT);
  // Reference: PROJ 9.1 cct -d 4 +proj=utm +zone=50 +ellps=WGS84 on 117 E 40 N
  // and 116 E 39 N.
  EXPECT_NEAR(shapes[0].x[0], 500000.0, 1e-4);
  EXPECT_NEAR(shapes[0].y[0], 4427757.2187, 1e-4);
  EXPECT_NEAR(shapes[2].x[0], 413407.3220, 1e-4);
  EXPECT_NEAR(shapes[2].y[0], 4317252.1646, 1e-4);
  EXPECT_EQ(readFile(dir.file("out.dbf")), readFile(dir.file("in.dbf")));
  EXPECT_EQ(ogrinfo(dir.file("out.shp"), dir).errors, "");
}

std::string bigEndian(std::uint32_t v);
std::string littleEndian(std::uint32_t v);

// shapelib writes no M block for a multipatch: this appends one (M range, then
// the measures) to the single record of base.shp, and grows the record's length
// (in 16-bit words, big-endian, at 104), the file's (at 24) and the index entry's
// (at 104 of the .shx) with it.
void appendMeasures(const std::string& base, const double* m, int count) {
  std::string shp = readFile(base + ".shp"), shx = readFile(base + ".shx");
  std::string block;
  auto put = [&block](double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 64; shift += 8) block += static_cast<char>(bits >> shift & 0xFF);
  };
  put(*std::min_element(m, m + count));
  put(*std::max_element(m, m + count));
  for (int i = 0; i < count; ++i) put(m[i]);
  const auto words = [](const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) << 24 |
                                      static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                      static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 3]));
  };
  const auto grown = static_cast<std::uint32_t>(block.size() / 2);
  shp.replace(24, 4, bigEndian(words(shp, 24) + grown));
  shp.replace(104, 4, bigEndian(words(shp, 104) + grown));
  shx.replace(104, 4, bigEndian(words(shx, 104) + grown));
  writeFile(base + ".shp", shp + block);
  writeFile(base + ".shx", shx);
}

TEST(ShapefileConvert, EveryShapeTypeKeepsPartsPartTypesAndMeasures) {
  // Two parts of two vertices each (one vertex for points), at 117 E 40 N and
  // 116 E 39 N; heights 10 and 20 m, measures 1 to 4. Reference for the UTM
  // coordinates: PROJ 9.1 cct -d 4 +proj=utm +zone=50 +ellps=WGS84. Geodetic to
  // UTM on one ellipsoid keeps the heights. (The two-vertex rings are no valid
  // polygons for GDAL; the examples are the ones checked with ogrinfo.)
  struct Row {
    int type;
    bool z, parts;
  };
  const Row rows[] = {{SHPT_POINTM, false, false},     {SHPT_POINTZ, true, false},
                      {SHPT_MULTIPOINT, false, false}, {SHPT_MULTIPOINTM, false, false},
                      {SHPT_MULTIPOINTZ, true, false}, {SHPT_ARCM, false, true},
                      {SHPT_ARCZ, true, true},         {SHPT_POLYGONM, false, true},
                      {SHPT_POLYGONZ, true, true},     {SHPT_MULTIPATCH, true, true}};
  const double lon[] = {117, 116, 117, 116}, lat[] = {40, 39, 40, 39};
  const double z[] = {10, 20, 10, 20}, m[] = {1, 2, 3, 4};
  const double east[] = {500000.0, 413407.3220}, north[] = {4427757.2187, 4317252.1646};
  const int starts[] = {0, 2}, partTypes[] = {SHPP_TRISTRIP, SHPP_RING};
  for (const Row& row : rows) {
    const std::string label = "type " + std::to_string(row.type);
    TempDir dir;
    const int vertices = row.type == SHPT_POINTM || row.type == SHPT_POINTZ ? 1 : 4;
    SHPHandle shp = SHPCreate(dir.file("in.shp").c_str(), row.type);
    SHPObject* o = SHPCreateObject(row.type, -1, row.parts ? 2 : 0, starts, partTypes, vertices,
                                   lon, lat, z, m);
    SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    SHPClose(shp);
    if (row.type == SHPT_MULTIPATCH) appendMeasures(dir.file("in"), m, vertices);
    DBFHandle dbf = DBFCreate(dir.file("in.dbf").c_str());
    DBFAddField(dbf, "n", FTInteger, 4, 0);
    DBFWriteIntegerAttribute(dbf, 0, 0, 7);
    DBFClose(dbf);
    const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", kUtm, "-i",
                              dir.file("in.shp"), "-o", dir.file("out.shp")});
    ASSERT_EQ(r.exitCode, 0) << label << ": " << r.err;
    SHPHandle out = SHPOpen(dir.file("out.shp").c_str(), "rb");
    ASSERT_NE(out, nullptr) << label;
    SHPObject* c = SHPReadObject(out, 0);
    ASSERT_NE(c, nullptr) << label;
    EXPECT_EQ(c->nSHPType, row.type) << label;
    ASSERT_EQ(c->nVertices, vertices) << label;
    ASSERT_EQ(c->nParts, row.parts ? 2 : 0) << label;
    for (int p = 0; p < c->nParts; ++p) {
      EXPECT_EQ(c->panPartStart[p], starts[p]) << label << " part " << p;
      if (row.type == SHPT_MULTIPATCH)
        EXPECT_EQ(c->panPartType[p], partTypes[p]) << label << " part " << p;
    }
    for (int i = 0; i < vertices; ++i) {
      EXPECT_NEAR(c->padfX[i], east[i % 2], 1e-4) << label << " vertex " << i;
      EXPECT_NEAR(c->padfY[i], north[i % 2], 1e-4) << label << " vertex " << i;
      if (row.z) EXPECT_NEAR(c->padfZ[i], z[i], 1e-6) << label << " vertex " << i;
      if (row.type != SHPT_MULTIPOINT && row.type != SHPT_POINTZ)
        EXPECT_EQ(c->padfM[i], m[i]) << label << " vertex " << i;
    }
    SHPDestroyObject(c);
    SHPClose(out);
  }
}

TEST(ShapefileConvert, PrjNamesTheRegisteredDestination) {
  struct Row {
    std::string to;
    const char* epsg;  // empty: no .prj
  };
  // Reference: the EPSG codes that GDAL's ogrinfo identifies for the .prj
  // (ShapefilePrjTest has the other systems).
  const Row rows[] = {{kUtm, "32650"}, {kGeodetic, "4326"}, {kGaussKruger, "2436"}};
  TempDir dir;
  writePoints(dir.file("in"), {{117.0, 40.0}});
  writeFile(dir.file("out.prj"), "stale");
  for (const Row& row : rows) {
    const auto r = runGeocvt({"convert", "--from", kGeodetic, "--to", row.to, "-i",
                              dir.file("in.shp"), "-o", dir.file("out.shp")});
    ASSERT_EQ(r.exitCode, 0) << row.to << ": " << r.err;
    if (*row.epsg == '\0') {
      EXPECT_FALSE(fs::exists(dir.file("out.prj"))) << row.to;
      continue;
    }
    const auto info = runCommand("ogrinfo -ro -so -al '" + dir.file("out.shp") + "'");
    EXPECT_NE(info.output.find(std::string("ID[\"EPSG\",") + row.epsg + "]]"), std::string::npos)
        << row.to << ":\n"
        << info.output;
  }
}

TEST(ShapefileConvert, RefusesMixedFormats) {
  TempDir dir;
  writePoints(dir.file("in"), {{117.0, 40.0}});
  writeFile(dir.file("in.txt"), "117 40 0\n");
  const std::vector<std::vector<std::string>> rows = {
      {"-i", dir.file("in.shp"), "-o", dir.file("out.txt")},
      {"-i", dir.file("in.txt"), "-o", dir.file("out.shp")},
      {"-i", dir.file("in.shp")}};
  for (const auto& io : rows) {
    std::vector<std::string> args = {"convert", "--from", kGeodetic, "--to", kUtm};
    args.insert(args.end(), io.begin(), io.end());
    const auto r = runGeocvt(args);
    EXPECT_EQ(r.exitCode, 2) << io[1];
    EXPECT_NE(r.err.find("shapefile"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir.file("out.txt")));
  EXPECT_FALSE(fs::exists(dir.file("out.shp")));
}

// Damages one byte range of a copy of the road example.
struct Damage {
  const char* what;
  const char* member;   // the file damaged
  std::size_t offset;   // where the new bytes go (or the new size when bytes is empty)
  std::string bytes;    // written over the file; empty: the file is cut at offset
  const char* message;  // a part of the expected message
};

std::string bigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
std::string littleEndian(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

TEST(ShapefileConvert, DamagedInputExitsTwoAndKeepsTheOldOutput) {
  // Offsets from the shapefile layout: the file length (16-bit words, big-endian)
  // at 24, records from 100 (8-byte header, then type, box, parts, points); the
  // .shx holds 8-byte entries from 100; the .dbf's record count at 4.
  const Damage rows[] = {
      {"truncated .shp", "shp", 300, "", "truncated"},
      {"truncated .shx", "shx", 110, "", "truncated"},
      {".shx counts beyond the file", "shx", 24, bigEndian(1000), "truncated"},
      {".shx entry beyond the .shp", "shx", 108, bigEndian(100000), "outside the .shp"},
      // both entries at record 1: without the check, that record would be read
      // (and written) once for every entry
      {"every .shx entry at record 1", "shx", 108, bigEndian(50) + bigEndian(56),
       "overlaps or precedes"},
      {".shp record numbered 7 first", "shp", 100, bigEndian(7), "record number in the .shp is 7"},
      {".dbf with another record count", "dbf", 4, littleEndian(3), "records"},
      {"huge part count", "shp", 100 + 8 + 36, littleEndian(0x7fffffff), "do not fit"},
      {"negative point count", "shp", 100 + 8 + 40, littleEndian(0x80000000), "negative"},
      {"not a shapefile", "shp", 0, "GIF89a", "not a shapefile"},
  };
  for (const Damage& row : rows) {
    TempDir dir;
    const std::string input = dir.file("in");
    copyExample("road", input);
    const std::string damaged = input + "." + row.member;
    std::string bytes = readFile(damaged);
    if (row.bytes.empty())
      bytes.resize(row.offset);
    else
      bytes.replace(row.offset, row.bytes.size(), row.bytes);
    writeFile(damaged, bytes);
    writeFile(dir.file("out.shp"), "old");
    const auto r = runGeocvt({"convert", "--from", kGaussKruger, "--to", kUtm, "-i", input + ".shp",
                              "-o", dir.file("out.shp")});
    EXPECT_EQ(r.exitCode, 2) << row.what << ": " << r.err;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << row.what << ": " << r.err;
    EXPECT_EQ(readFile(dir.file("out.shp")), "old") << row.what;
    EXPECT_FALSE(fs::exists(dir.file("out.shx"))) << row.what;
    EXPECT_FALSE(fs::exists(dir.file("out.dbf"))) << row.what;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      EXPECT_NE(entry.path().filename().string().rfind(".qa", 0), 0u)
          << row.what << ": temporary " << entry.path();
  }
}

// The bytes of every member of a shapefile set, keyed by extension.
std::map<std::string, std::string> memberBytes(const std::string& base) {
  std::map<std::string, std::string> bytes;
  for (const char* e : {"shp", "shx", "dbf", "cpg", "prj"})
    if (fs::exists(base + "." + e)) bytes[e] = readFile(base + "." + e);
  return bytes;
}

TEST(ShapefileConvert, InputMembersAsTheOutputAreRefused) {
  // The output names a member of the input, by its own name or another: refused
  // before anything is opened for writing, the input unchanged.
  TempDir dir;
  const std::string road = dir.file("road");
  copyExample("road", road);
  fs::create_directory(dir.file("sub"));
  ASSERT_EQ(::link((road + ".dbf").c_str(), dir.file("other.dbf").c_str()), 0);
  ASSERT_EQ(::symlink("road.shp", dir.file("alias.shp").c_str()), 0);
  const auto before = memberBytes(road);
  const std::string rows[] = {road + ".shp", dir.file("sub/../road.shp"), dir.file("alias.shp"),
                              dir.file("other.shp")};
  for (const std::string& out : rows) {
    const auto r = runGeocvt(
        {"convert", "--from", kGaussKruger, "--to", kUtm, "-i", road + ".shp", "-o", out});
    EXPECT_EQ(r.exitCode, 2) << out << ": " << r.err;
    EXPECT_NE(r.err.find("of the input"), std::string::npos) << out << ": " << r.err;
    EXPECT_EQ(memberBytes(road), before) << out;
  }
  EXPECT_FALSE(fs::exists(dir.file("other.shp")));
}

TEST(ShapefileConvert, OutputWrittenInPlaceSurvivesARefusedInput) {
  // A folder that takes no new entry for user nobody, whose members nobody may
  // write: the output set is written in place, and an input refused half-way
  // (a record claiming 2147483647 parts) must leave it as it was.
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user: run as root";
  TempDir dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string folder = dir.file("locked");
  fs::create_directory(folder);
  copyExample("road", folder + "/in");
  copyExample("road", folder + "/out");
  std::string bytes = readFile(folder + "/in.shp");
  bytes.replace(100 + 8 + 36, 4, littleEndian(0x7fffffff));
  writeFile(folder + "/in.shp", bytes);
  for (const auto& entry : fs::directory_iterator(folder))
    ASSERT_EQ(::chown(entry.path().c_str(), qageocvt::test::kNobody, qageocvt::test::kNogroup), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const auto before = memberBytes(folder + "/out");
  const int status = qageocvt::test::runUnprivileged([&] {
    // Gauss-Kruger to itself: no .prj, which the folder would not take.
    return runGeocvt({"convert", "--from", kGaussKruger, "--to", kGaussKruger, "-i",
                      folder + "/in.shp", "-o", folder + "/out.shp"})
        .exitCode;
  });
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(memberBytes(folder + "/out"), before);
}

bool anyTemporary(const std::string& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(".qa", 0) == 0) return true;
  return false;
}

TEST(ShapefileConvert, SetIsReplacedWholeWhicheverCommitStepFailsOrIsInterrupted) {
  // The old output (the marks example with its .cpg and an old .prj) is
  // replaced by the road example without its .cpg converted to its own system
  // (a new .prj, no .cpg: the old one goes with the commit).
  // The fault shim makes one step of the commit fail (fsync with ENOSPC, as a
  // full disk does; link and rename with EIO) or raises SIGINT before it, step
  // after step until the run has no such step left; with and without unnamed
  // temporaries. Afterwards the folder holds the whole old set (a failure,
  // status 2) or the whole new one (status 0, or ended by the SIGINT that was
  // held back), and no temporary.
  TempDir reference;
  copyExample("road", reference.file("in"));
  fs::remove(reference.file("in.cpg"));
  const std::vector<std::string> convert = {"convert", "--from", kGaussKruger, "--to",
                                            kGaussKruger};
  auto arguments = [&](const TempDir& dir) {
    std::vector<std::string> args = convert;
    for (const std::string& a :
         {std::string("-i"), dir.file("in.shp"), std::string("-o"), dir.file("out.shp")})
      args.push_back(a);
    return args;
  };
  ASSERT_EQ(runGeocvt(arguments(reference)).exitCode, 0);
  const auto fresh = memberBytes(reference.file("out"));
  ASSERT_EQ(fresh.count("cpg"), 0u);
  ASSERT_EQ(fresh.count("prj"), 1u);
  struct Row {
    const char* fault;
    bool named;  // O_TMPFILE refused
  };
  const Row rows[] = {{"QA_FAULT_FAIL_STEP", false},
                      {"QA_FAULT_FAIL_STEP", true},
                      {"QA_FAULT_SIGINT_STEP", false},
                      {"QA_FAULT_SIGINT_STEP", true}};
  for (const Row& row : rows) {
    const bool interrupt = std::string(row.fault) == "QA_FAULT_SIGINT_STEP";
    for (int step = 1;; ++step) {
      const std::string label = std::string(row.fault) + (row.named ? " named" : " unnamed") +
                                " step " + std::to_string(step);
      ASSERT_LT(step, 100) << label << ": the shim never stops firing";
      TempDir dir;
      copyExample("road", dir.file("in"));
      fs::remove(dir.file("in.cpg"));
      copyExample("marks", dir.file("out"));
      ASSERT_TRUE(fs::exists(dir.file("out.cpg"))) << label;
      writeFile(dir.file("out.prj"), "old");
      const auto old = memberBytes(dir.file("out"));
      std::vector<std::string> settings = {std::string(row.fault) + "=" + std::to_string(step)};
      if (row.named) settings.push_back("QA_FAULT_NO_TMPFILE=1");
      const auto r = qageocvt::test::runGeocvtWithFaults(settings, arguments(dir));
      const auto after = memberBytes(dir.file("out"));
      EXPECT_FALSE(anyTemporary(dir.path())) << label;
      if (r.err.find("qa-fault: fired") == std::string::npos) {
        EXPECT_EQ(r.exitCode, 0) << label << ": " << r.err;
        EXPECT_TRUE(after == fresh) << label << ": the new set";
        EXPECT_GT(step, 1) << label << ": the shim never fired";
        break;
      }
      if (interrupt) {
        EXPECT_EQ(r.exitCode, 128 + SIGINT) << label << ": " << r.err;
        EXPECT_TRUE(after == fresh) << label << ": held back until the new set was in place";
      } else {
        EXPECT_TRUE((r.exitCode == 2 && after == old) || (r.exitCode == 0 && after == fresh))
            << label << ": status " << r.exitCode << ", old set " << (after == old) << ", new set "
            << (after == fresh) << ": " << r.err;
      }
    }
  }
}

TEST(ShapefileConvert, InterruptedRunLeavesNoNamedTemporary) {
  // Where O_TMPFILE is missing (NFS, FAT, FUSE: the fault shim refuses it), every
  // member has a named temporary while the shapes are written; SIGINT at the
  // first write into any of them must remove them all and keep the old set.
  TempDir dir;
  copyExample("road", dir.file("in"));
  copyExample("marks", dir.file("out"));
  const auto old = memberBytes(dir.file("out"));
  const auto r =
      qageocvt::test::runGeocvtWithFaults({"QA_FAULT_NO_TMPFILE=1", "QA_FAULT_SIGINT_WRITE=1"},
                                          {"convert", "--from", kGaussKruger, "--to", kUtm, "-i",
                                           dir.file("in.shp"), "-o", dir.file("out.shp")});
  EXPECT_NE(r.err.find("qa-fault: fired"), std::string::npos) << r.err;
  EXPECT_EQ(r.exitCode, 128 + SIGINT) << r.err;
  EXPECT_FALSE(anyTemporary(dir.path()));
  EXPECT_TRUE(memberBytes(dir.file("out")) == old);
}

TEST(ShapefileConvert, MemberSpeltBothWaysIsRefused) {
  // UP.SHP with its members in upper case, and one member a second time in
  // lower case: a damaged copy (its first index entry beyond the .shp), which
  // shapelib would read in place of the checked one. A second name of the same
  // file (a hard link) is no conflict.
  struct Row {
    const char* extra;  // the second spelling
    bool sameFile;
    int exitCode;
  };
  const Row rows[] = {{"UP.shx", false, 2},
                      {"UP.shp", false, 2},
                      {"UP.dbf", false, 2},
                      {"UP.cpg", false, 2},
                      {"UP.shx", true, 0}};
  for (const Row& row : rows) {
    const std::string label = std::string(row.extra) + (row.sameFile ? " (hard link)" : "");
    TempDir dir;
    for (const char* e : kMembers) {
      std::string upper = e;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      fs::copy_file(kShapes + "road." + e, dir.file("UP." + upper));
    }
    const std::string extension = std::string(row.extra).substr(3);
    std::string upperExtension = extension;
    for (char& c : upperExtension)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (row.sameFile) {
      ASSERT_EQ(::link(dir.file("UP." + upperExtension).c_str(), dir.file(row.extra).c_str()), 0);
    } else {
      std::string bytes = readFile(dir.file("UP." + upperExtension));
      if (extension == "shx") bytes.replace(100, 4, bigEndian(100000));
      writeFile(dir.file(row.extra), bytes);
    }
    const auto r = runGeocvt({"convert", "--from", kGaussKruger, "--to", kUtm, "-i",
                              dir.file("UP.SHP"), "-o", dir.file("OUT.SHP")});
    EXPECT_EQ(r.exitCode, row.exitCode) << label << ": " << r.err;
    if (row.exitCode == 2) {
      EXPECT_NE(r.err.find("are both there"), std::string::npos) << label << ": " << r.err;
      EXPECT_FALSE(fs::exists(dir.file("OUT.SHP"))) << label;
    }
  }
}

// in.shp and in.dbf in dir: one shape of the type through the vertices, with
// one integer attribute.
void writeOneShape(const TempDir& dir, int type, int vertices, const double* x, const double* y,
                   const double* z) {
  SHPHandle shp = SHPCreate(dir.file("in.shp").c_str(), type);
  SHPObject* o = SHPCreateSimpleObject(type, vertices, x, y, z);
  SHPWriteObject(shp, -1, o);
  SHPDestroyObject(o);
  SHPClose(shp);
  DBFHandle dbf = DBFCreate(dir.file("in.dbf").c_str());
  DBFAddField(dbf, "n", FTInteger, 4, 0);
  DBFWriteIntegerAttribute(dbf, 0, 0, 7);
  DBFClose(dbf);
}

TEST(ShapefileConvert, GeoidAppliesToShapesWithZOnly) {
  // A two-vertex line, one vertex inside the example height grid (longitude
  // 113.9 to 118.1) and one outside it at 120 E. Without Z there is no height to
  // correct: the line converts as it does without --geoid. With Z the height
  // step fails at the outer vertex and the shape becomes a null shape.
  struct Row {
    int type;
    int exitCode;
    int convertedType;
  };
  const Row rows[] = {{SHPT_ARC, 0, SHPT_ARC}, {SHPT_ARCZ, 1, SHPT_NULL}};
  const double lon[] = {117, 120}, lat[] = {40, 40}, z[] = {50, 50};
  for (const Row& row : rows) {
    const std::string label = "type " + std::to_string(row.type);
    TempDir dir;
    writeOneShape(dir, row.type, 2, lon, lat, z);
    const std::vector<std::string> convert = {"convert", "--from", kGeodetic,         "--to",
                                              kUtm,      "-i",     dir.file("in.shp")};
    std::vector<std::string> withGeoid = convert;
    for (const std::string& a :
         {std::string("--geoid"), kExamples + "/height-grid.grd", std::string("--height"),
          std::string("local"), std::string("-o"), dir.file("geoid.shp")})
      withGeoid.push_back(a);
    std::vector<std::string> without = convert;
    without.push_back("-o");
    without.push_back(dir.file("plain.shp"));
    const auto r = runGeocvt(withGeoid);
    EXPECT_EQ(r.exitCode, row.exitCode) << label << ": " << r.err;
    ASSERT_EQ(runGeocvt(without).exitCode, 0) << label;
    const auto shapes = readShapes(dir.file("geoid.shp"));
    ASSERT_EQ(shapes.size(), 1u) << label;
    EXPECT_EQ(shapes[0].type, row.convertedType) << label;
    if (row.convertedType == SHPT_ARC) {
      const auto plain = readShapes(dir.file("plain.shp"));
      ASSERT_EQ(plain.size(), 1u) << label;
      EXPECT_EQ(shapes[0].x, plain[0].x) << label;
      EXPECT_EQ(shapes[0].y, plain[0].y) << label;
    }
  }
}

// Four plane parameters and a height-anomaly surface convert a shapefile's
// vertices through the same chain as a point file's: a three-vertex line with Z
// in Gauss-Kruger comes out as the point file of its vertices does (which
// geocvt writes to 0.1 mm).
TEST(ShapefileConvert, PlaneAndHeightFitConvertVerticesAsPointFiles) {
  TempDir dir;
  const std::string gcp = kExamples + "/beijing54-gk20-wgs84-utm50n.gcp";
  ASSERT_EQ(runGeocvt({"plane", "solve", "--src", kGaussKruger, "--dst", kUtm, "-i", gcp, "-o",
                       dir.file("plane.gcd")})
                .exitCode,
            0);
  // A surface N = 9.5 + 1e-5 (x - 450000) in UTM from four points.
  writeFile(dir.file("heights.txt"),
            "A 440000 4400000 100 90.6\nB 460000 4400000 100 90.4\n"
            "C 440000 4450000 100 90.6\nD 460000 4450000 100 90.4\n");
  ASSERT_EQ(runGeocvt({"height-fit", "solve", "--crs", kUtm, "-i", dir.file("heights.txt"), "-o",
                       dir.file("surface.gcd")})
                .exitCode,
            0);
  const double x[] = {476942.8541, 447903.6267, 445176.5292};
  const double y[] = {4397428.9333, 4470547.0424, 4436667.2885};
  const double z[] = {324.1781, 239.7273, 240.7470};
  writeOneShape(dir, SHPT_ARCZ, 3, x, y, z);
  std::string points;
  for (int i = 0; i < 3; ++i)
    points += "P" + std::to_string(i) + " " + std::to_string(x[i]) + " " + std::to_string(y[i]) +
              " " + std::to_string(z[i]) + "\n";
  writeFile(dir.file("in.txt"), points);
  for (const std::string step : {"--plane", "--height-fit"}) {
    const std::string file = dir.file(step == "--plane" ? "plane.gcd" : "surface.gcd");
    const std::vector<std::string> base = {"convert", "--from", kGaussKruger, "--to",
                                           kUtm,      step,     file};
    std::vector<std::string> shapes = base, table = base;
    for (const std::string& a :
         {std::string("-i"), dir.file("in.shp"), std::string("-o"), dir.file("out.shp")})
      shapes.push_back(a);
    table.push_back("-i");
    table.push_back(dir.file("in.txt"));
    const auto converted = runGeocvt(shapes);
    ASSERT_EQ(converted.exitCode, 0) << step << ": " << converted.err;
    const auto reference = runGeocvt(table);
    ASSERT_EQ(reference.exitCode, 0) << step << ": " << reference.err;
    const auto out = readShapes(dir.file("out.shp"));
    ASSERT_EQ(out.size(), 1u) << step;
    ASSERT_EQ(out[0].x.size(), 3u) << step;
    std::istringstream lines(reference.out);
    for (int i = 0; i < 3; ++i) {
      std::string id;
      double ex = 0, ey = 0, ez = 0;
      lines >> id >> ex >> ey >> ez;
      EXPECT_NEAR(out[0].x[i], ex, 1e-4) << step << " vertex " << i;
      EXPECT_NEAR(out[0].y[i], ey, 1e-4) << step << " vertex " << i;
      EXPECT_NEAR(out[0].z[i], ez, 1e-4) << step << " vertex " << i;
    }
  }
}

}  // namespace
