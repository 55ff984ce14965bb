// Seven parameters about a centre: the centred shifts and the Bursa-Wolf ones
// are one transformation, and the [Param7Centre] section reads back, is
// refused when damaged and left out when stale.
#include "datum/Par7Centre.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "datum/Par7Model.h"
#include "platform/IniDocument.h"

namespace {

using qageocvt::IniDocument;
using qageocvt::Par7Centre;
using qageocvt::Par7Values;

// X' = D + (1 + Scale) R X (Par7Model.h) at p.
tagDPT3D bursaWolf(const Par7Values& v, const tagDPT3D& p) {
  double m[9];
  qageocvt::par7model::rotation(v[3], v[4], v[5], 1 + v[6], m);
  return {v[0] + m[0] * p.x + m[1] * p.y + m[2] * p.z, v[1] + m[3] * p.x + m[4] * p.y + m[5] * p.z,
          v[2] + m[6] * p.x + m[7] * p.y + m[8] * p.z};
}

// The example's parameters (beijing54-to-wgs84.par7.gcd) and one of a large
// rotation, about centres near Beijing and elsewhere on the Earth.
const Par7Values kValues[] = {
    {-15.79620775114745, 154.397059137933, 82.30101213464513, -5.799607754487857e-06,
     4.300462828671285e-06, -9.700226942739934e-06, -2.799580835266546e-06},
    {120.5, -33.25, 400.0, 1e-4, -2e-4, 3e-4, 5e-5},
};
const tagDPT3D kCentres[] = {{-2166001.0177, 4378456.7479, 4087530.1885},
                             {6378137.0, 0, 0},
                             {-1234567.8, -2345678.9, 5678901.2}};

// Hand: the centred formula X' = C + Dc + (1 + Scale) R (X - C) equals the
// Bursa-Wolf one at every point; the shifts go from one form to the other and back.
TEST(Par7Centre, IsTheBursaWolfTransformation) {
  for (const Par7Values& v : kValues) {
    for (const tagDPT3D& c : kCentres) {
      const Par7Centre centred = qageocvt::centreParameters(v, c);
      const tagDPT3D d = qageocvt::bursaWolfShift(centred, v);
      EXPECT_NEAR(d.x, v[0], 1e-8);
      EXPECT_NEAR(d.y, v[1], 1e-8);
      EXPECT_NEAR(d.z, v[2], 1e-8);
      for (const tagDPT3D& p : kCentres) {
        Par7Values rotationAndScale = v;
        rotationAndScale[0] = rotationAndScale[1] = rotationAndScale[2] = 0;
        const tagDPT3D turned = bursaWolf(rotationAndScale, {p.x - c.x, p.y - c.y, p.z - c.z});
        const tagDPT3D expected = bursaWolf(v, p);
        EXPECT_NEAR(c.x + centred.shift.x + turned.x, expected.x, 1e-8);
        EXPECT_NEAR(c.y + centred.shift.y + turned.y, expected.y, 1e-8);
        EXPECT_NEAR(c.z + centred.shift.z + turned.z, expected.z, 1e-8);
      }
    }
  }
}

TEST(Par7Centre, SectionReadsBackOrSaysWhy) {
  const Par7Values& v = kValues[0];
  IniDocument doc;
  EXPECT_FALSE(qageocvt::readPar7Centre(doc, v).centre);
  EXPECT_TRUE(qageocvt::readPar7Centre(doc, v).problem.empty());
  const Par7Centre written = qageocvt::centreParameters(v, kCentres[0]);
  qageocvt::setPar7Centre(&doc, written);
  const auto back = qageocvt::readPar7Centre(doc, v);
  ASSERT_TRUE(back.centre) << back.problem;
  EXPECT_NEAR(back.centre->centre.x, written.centre.x, 1e-8);
  EXPECT_NEAR(back.centre->shift.z, written.shift.z, 1e-12);

  struct Case {
    const char* name;
    const char* key;
    const char* value;
    const char* problem;
  };
  const Case cases[] = {
      {"a key missing its number", "CentreY", "", "CentreY is missing or not a finite number"},
      {"not a number", "Dz", "12 m", "Dz is missing or not a finite number"},
      {"not finite", "CentreX", "inf", "CentreX is missing or not a finite number"},
      {"shifts of other values", "Dx", "-60.0", "stale"},
  };
  for (const Case& c : cases) {
    IniDocument damaged = doc;
    damaged.setValue(qageocvt::kPar7CentreSection, c.key, c.value);
    const auto reading = qageocvt::readPar7Centre(damaged, v);
    EXPECT_FALSE(reading.centre) << c.name;
    EXPECT_NE(reading.problem.find(c.problem), std::string::npos)
        << c.name << ": " << reading.problem;
  }
  Par7Values other = v;
  other[5] += 1e-7;  // Rz changed without the centre: 0.5 m at 5000 km
  EXPECT_NE(qageocvt::readPar7Centre(doc, other).problem.find("stale"), std::string::npos);
}

}  // namespace
