// Seven parameters from proj.db's published Helmert transformations, in the
// library's convention: the conversion they make agrees with PROJ's own
// operation, position-vector and coordinate-frame alike.
#include <gtest/gtest.h>

#include <proj.h>

#include <cmath>
#include <string>

#include "conversion/Conversion.h"
#include "registry/DatumFromProj.h"
#include "registry/SystemInput.h"

namespace {

// Metres per degree of latitude, rounded up: differences in degrees as lengths.
constexpr double kMetresPerDegree = 111700;
// One tenth of a millimetre, which is about 9e-10 degrees at the scale above.
constexpr double kToleranceMetres = 1e-4;

// Given to ConversionFiles as its system loader in the tests below, so that registry codes can
// stand where the conversion names its systems.
bool loadRegistered(const std::string& input, qageocvt::ConversionSystem* system,
                    std::string* error) {
  return qageocvt::loadSystem(input, system, error);
}

// One published operation with a point, in degrees on the source system, at which the library and
// PROJ are compared.
struct HelmertCase {
  const char* operation;
  const char* from;  // the operation's source system
  const char* to;    // its target
  double lon, lat;
  const char* what;
};

// The from and to systems follow the operation's own direction. That is what lets the library's
// result be compared with PROJ's forward result.
const HelmertCase kCases[] = {
    {"EPSG:15919", "EPSG:4214", "EPSG:4326", 116.4, 39.9,
     "Beijing 1954 to WGS 84 (2): position vector, arc-seconds and ppm"},
    {"EPSG:1024", "EPSG:4312", "EPSG:4258", 15.5, 47.8, "MGI to ETRS89 (4): coordinate frame"},
    {"EPSG:15918", "EPSG:4214", "EPSG:4326", 110.0, 30.0,
     "Beijing 1954 to WGS 84 (1): three translations"},
};

// Each row sends the same point through the library, with the operation's code in place of a
// parameter file, and through PROJ's own operation, then measures the gap in metres.
TEST(DatumFromProj, AgreesWithProjsOwnOperation) {
  PJ_CONTEXT* ctx = proj_context_create();
  for (const HelmertCase& row : kCases) {
    qageocvt::ConversionFiles files;
    files.from = row.from;
    files.to = row.to;
    files.par7 = row.operation;
    files.loadSystem = &loadRegistered;
    files.loadDatum = &qageocvt::loadDatumParametersOrCode;
    std::string error;
    const auto conversion = qageocvt::loadConversion(files, &error);
    ASSERT_TRUE(conversion) << row.what << ": " << error;
    const qageocvt::Transformer transformer = conversion->transformer();
    double x = row.lon, y = row.lat, z = 0;
    ASSERT_EQ(transformer.transform(&x, &y, &z), qageocvt::PointStatus::converted) << row.what;

    // Drops the five characters "EPSG:", so "EPSG:15919" leaves "15919". The URN built from it
    // says that the code is a coordinate operation, so it cannot be taken for a system with the
    // same number.
    const std::string code = std::string(row.operation).substr(5);
    PJ* op = proj_create(ctx, ("urn:ogc:def:coordinateOperation:EPSG::" + code).c_str());
    ASSERT_NE(op, nullptr) << row.what;
    // Puts longitude first on both sides, matching x and y above. It returns a new object, so op
    // still has to be destroyed separately.
    PJ* lonLat = proj_normalize_for_visualization(ctx, op);
    const PJ_COORD expected = proj_trans(lonLat, PJ_FWD, proj_coord(row.lon, row.lat, 0, 0));
    // A degree of longitude shrinks with the cosine of the latitude, so x is scaled before the two
    // differences are combined. A gap of 1e-9 degrees in latitude gives 0.11 mm and would already
    // fail.
    const double d =
        std::hypot((x - expected.xyz.x) * std::cos(row.lat * M_PI / 180), y - expected.xyz.y) *
        kMetresPerDegree;
    EXPECT_LE(d, kToleranceMetres) << row.what << ": library " << x << ", " << y << ", PROJ "
                                   << expected.xyz.x << ", " << expected.xyz.y;
    // And the moves are real ones (tens of metres), not zero.
    EXPECT_GT(std::hypot(x - row.lon, y - row.lat) * kMetresPerDegree, 1.0) << row.what;
    proj_destroy(lonLat);
    proj_destroy(op);
  }
  // The context goes last, after the objects created in it.
  proj_context_destroy(ctx);
}

TEST(DatumFromProj, RecordsItsSystemsSoThatEitherWayWorks) {
  qageocvt::DatumParameters parameters;
  std::string error;
  // The lower-case prefix must be accepted too.
  ASSERT_TRUE(qageocvt::loadDatumParametersOrCode("epsg:15919", &parameters, &error)) << error;
  // Stops here if there is no record, because the next lines dereference it.
  ASSERT_TRUE(parameters.record);
  // The names stand the other way round from the operation, which goes from Beijing 1954 to WGS
  // 84.
  EXPECT_EQ(parameters.record->sourceName, "WGS 84");  // the formula's result
  EXPECT_EQ(parameters.record->destinationName, "Beijing 1954");
  // WGS 84 back to Beijing 1954 is the exact reverse: the round trip returns.
  qageocvt::ConversionFiles there{"EPSG:4214", "EPSG:4326", "EPSG:15919"};
  there.loadSystem = &loadRegistered;
  there.loadDatum = &qageocvt::loadDatumParametersOrCode;
  qageocvt::ConversionFiles back = there;
  // Just the two ends change places; the parameters stay the same, so the direction has to be
  // worked out from the recorded system names.
  std::swap(back.from, back.to);
  const auto forward = qageocvt::loadConversion(there, &error);
  const auto reverse = qageocvt::loadConversion(back, &error);
  ASSERT_TRUE(forward && reverse) << error;
  double x = 116.4, y = 39.9, z = 10;
  forward->transformer().transform(&x, &y, &z);
  reverse->transformer().transform(&x, &y, &z);
  // 1e-10 degrees is about 0.01 mm on the ground, and the height must return to within a
  // micrometre.
  EXPECT_NEAR(x, 116.4, 1e-10);
  EXPECT_NEAR(y, 39.9, 1e-10);
  EXPECT_NEAR(z, 10, 1e-6);
}

TEST(DatumFromProj, RefusesWhatIsNotAHelmertTransformation) {
  struct Refusal {
    const char* input;
    const char* message;
  };
  // The first code is a transformation of another method, the second a coordinate system and no
  // transformation at all, so the two reach different messages.
  const Refusal refusals[] = {
      {"EPSG:1312",
       "EPSG:1312 (NAD27 to NAD83 (3)) is a NTv1, not a Helmert transformation of three or seven "
       "parameters"},
      {"EPSG:4326", "EPSG:4326 is not a transformation in proj.db"},
  };
  for (const Refusal& row : refusals) {
    qageocvt::DatumParameters parameters;
    std::string error;
    EXPECT_FALSE(qageocvt::loadDatumParametersOrCode(row.input, &parameters, &error)) << row.input;
    EXPECT_EQ(error, row.message);
  }
}

}  // namespace
