// CQaGeoCvt::Set_Cvt_Par_ByGUI and the coordinate-system dialog, driven through
// the widgets.
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

#include <qageocvt/QaGeoCvt.h>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "platform/IniDocument.h"
#include "support/ParameterSets.h"
#include "support/TempDir.h"
#include "ui/EllipseTypeDlg.h"
#include "ui/SolveZoneDlg.h"

using namespace qageocvt::test;
using D = qageocvt::ui::CEllipseTypeDlg;
using Z = qageocvt::ui::CSolveZoneDlg;

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
// These are button ids, not the ellipsoid codes the converter stores: 1011 goes with code 0, 1012
// with 1, 1013 with 2 and 1000 with 4.
constexpr int kWgs84 = 1011;
constexpr int kBeijing54 = 1012;
constexpr int kCustom = 1000;
// The converter holds angles in radians while the dialog shows degrees, so tests multiply by this
// when they set or compare lat0 and lon0. The meridian 117 is stored as about 2.042.
constexpr double kDegToRad = 0.017453292519943295;

class EllipseTypeDlgTest : public ::testing::Test {
 protected:
  // Problems noted by the seam while a dialog ran become test failures here, in addition to the
  // test's own checks.
  void TearDown() override {
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << problem;
  }

  // A Gauss-Kruger system on Beijing54 with a path, as hosts typically hold one.
  CQaGeoCvt gaussKruger(double falseNorthing = 0) {
    CQaGeoCvt cvt;
    // Ellipsoid 1, projection 2, central meridian 117 degrees, false easting 500000, scale 1. A
    // false northing of 10000000 makes the dialog open on South. The name "mine.adj" lets tests
    // see whether the height file survives a dialog run.
    cvt.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kDegToRad, 500000, falseNorthing, 1, 0, "mine.adj");
    return cvt;
  }

  // Declared before config, which is built from its path. The profile goes to the "config"
  // subfolder, apart from the .gcd files the tests write beside it.
  TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config").c_str()};
  ScopedEnv language{"LANGUAGE", "en_US"};
  ScriptedSeam seam;
};

TEST_F(EllipseTypeDlgTest, DefaultConverterOpensGeodeticWgs84North) {
  CQaGeoCvt cvt;
  seam.onModal([](QDialog& d) {
    EXPECT_TRUE(checked(d, kWgs84));
    EXPECT_EQ(listText(d, D::kIdProjection), "Geodetic(Lon,Lat)");
    EXPECT_EQ(listText(d, D::kIdHemisphere), "North");
    for (int id : {D::kIdAxisA, D::kIdAxisB, D::kIdFlattening, D::kIdScale, D::kIdSecondParallel,
                   D::kIdOriginLatitude, D::kIdCentralMeridian, D::kIdFalseNorthing,
                   D::kIdFalseEasting, D::kIdZoneToMeridian, D::kIdHemisphere})
      EXPECT_FALSE(enabled(d, id)) << "control " << id;
    EXPECT_TRUE(enabled(d, D::kIdProjection));
    EXPECT_EQ(fieldText(d, D::kIdAxisA), "6378137");
    // Fields show 15 significant digits, so the axis 6356752.314245179 appears as
    // 6356752.31424518. The expected texts depend on this rounding.
    EXPECT_EQ(fieldText(d, D::kIdAxisB), "6356752.31424518");
    // (a - b) / a of the WGS84 table axes, as GetEplsDefPar computes it.
    EXPECT_EQ(fieldText(d, D::kIdFlattening), "0.00335281066474751");
    EXPECT_EQ(fieldText(d, D::kIdScale), "1");
    for (int id : {D::kIdSecondParallel, D::kIdOriginLatitude, D::kIdCentralMeridian,
                   D::kIdFalseNorthing, D::kIdFalseEasting})
      EXPECT_EQ(fieldText(d, id), "0") << "control " << id;
    click(d, kCancel);
  });
  EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 0);
}

TEST_F(EllipseTypeDlgTest, EnableTableFollowsTheProjection) {
  // Enabled controls per projection kind: 1014/1015 only for Custom (never here).
  const struct {
    // The index in the projection list: 0 geodetic, 1 transverse Mercator, 2 Gauss Kruger, 3 UTM,
    // 4 Lambert. Kind 5 enables the same controls as geodetic.
    int kind;
    bool projected, falseEasting, scale, secondParallel;
  } table[] = {
      {0, false, false, false, false}, {1, true, true, true, false},
      {2, true, true, false, false},   {3, true, false, false, false},
      {4, true, true, true, true},     {5, false, false, false, false},
  };
  CQaGeoCvt cvt;
  seam.onModal([&](QDialog& d) {
    // All kinds are chosen in one open dialog, so each step must also switch off what the step
    // before enabled. The change from 4, with everything on, to 5, with everything off, is the
    // hardest case.
    for (const auto& row : table) {
      choose(d, D::kIdProjection, row.kind);
      for (int id : {D::kIdZoneToMeridian, D::kIdHemisphere, D::kIdOriginLatitude,
                     D::kIdCentralMeridian, D::kIdFalseNorthing})
        EXPECT_EQ(enabled(d, id), row.projected) << "kind " << row.kind << " control " << id;
      EXPECT_EQ(enabled(d, D::kIdFalseEasting), row.falseEasting) << "kind " << row.kind;
      EXPECT_EQ(enabled(d, D::kIdScale), row.scale) << "kind " << row.kind;
      EXPECT_EQ(enabled(d, D::kIdSecondParallel), row.secondParallel) << "kind " << row.kind;
      EXPECT_FALSE(enabled(d, D::kIdAxisA));
      EXPECT_FALSE(enabled(d, D::kIdFlattening));
    }
    // Custom frees the two axes only; the flattening is worked out from them and stays read-only.
    click(d, kCustom);
    EXPECT_TRUE(enabled(d, D::kIdAxisA));
    EXPECT_TRUE(enabled(d, D::kIdAxisB));
    EXPECT_FALSE(enabled(d, D::kIdFlattening)) << "always disabled";
    click(d, kCancel);
  });
  cvt.Set_Cvt_Par_ByGUI();
}

TEST_F(EllipseTypeDlgTest, LambertParallelsAreUnpackedAndPackedAgain) {
  CQaGeoCvt cvt;
  // Under Lambert the scale parameter carries both standard parallels. 4000000050 divided by 1000
  // gives 4000000, which is 40 times 100000, and the remainder 50 is the second parallel. The
  // fourth argument is then a flattening, not a semi-minor axis.
  cvt.Set_Cvt_Par(0, 4, 6378137, 0.0033528106647474805, 0, 105 * kDegToRad, 0, 0, 4000000050, 0,
                  nullptr);
  const GeoCvtParameters before = parametersOf(cvt);
  // Makes sure the converter kept the packed number exactly before the dialog is blamed for
  // changing it. It is larger than a signed 32-bit integer can hold.
  ASSERT_EQ(before.scale, 4000000050);
  seam.onModal([](QDialog& d) {
    EXPECT_EQ(fieldText(d, D::kIdScale), "40");
    EXPECT_EQ(fieldText(d, D::kIdSecondParallel), "50");
    // The blank at the end is part of the list text.
    EXPECT_EQ(listText(d, D::kIdProjection), "Lambert ");
    click(d, kOk);
  });
  EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
  const GeoCvtParameters after = parametersOf(cvt);
  EXPECT_EQ(after.scale, 4000000050)
      << "hand: floor(40 x 100000) x 1000 + 50, the parallels packed again";
  EXPECT_EQ(after.projection, 4);
  EXPECT_DOUBLE_EQ(after.lon0, before.lon0);
  // WGS84's axes replace B on opening; OK turns them into (a - b) / a.
  EXPECT_NEAR(after.b, before.b, 1e-15);
}

TEST_F(EllipseTypeDlgTest, CustomLambertTakesAxisBAsFlatteningOrTurnsItIntoOne) {
  // The two inputs lie on either side of the limit of 1 that decides how axis B is read. Both must
  // leave a flattening in the converter.
  const struct {
    const char* typed;
    double flattening;
    const char* source;
  } cases[] = {
      {"6356752.314245179", (6378137 - 6356752.314245179) / 6378137,
       "rule: above 1 is a semi-minor axis, turned into (a - b) / a"},
      {"0.0034", 0.0034, "rule: 1 or less is the flattening itself"},
  };
  for (const auto& c : cases) {
    CQaGeoCvt cvt;
    // Ellipsoid 4 is Custom and projection 4 is Lambert; the scale packs the parallels 30 and 40.
    cvt.Set_Cvt_Par(4, 4, 6378137, 0.0033528106647474805, 0, 0, 0, 0, 3000000040, 0, nullptr);
    seam.onModal([&](QDialog& d) {
      EXPECT_TRUE(checked(d, kCustom));
      // For a custom Lambert system the field opens with the stored flattening itself, rounded to
      // 15 digits, not with an axis length.
      EXPECT_EQ(fieldText(d, D::kIdAxisB), "0.00335281066474748");
      type(d, D::kIdAxisB, c.typed);
      click(d, kOk);
    });
    ASSERT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
    const GeoCvtParameters after = parametersOf(cvt);
    EXPECT_EQ(after.ellipsoid, 4);
    EXPECT_DOUBLE_EQ(after.b, c.flattening) << c.typed << " (" << c.source << ")";
    // 30 times 100000 times 1000, plus 40: the parallels must come through OK unharmed whichever
    // form of B was typed.
    EXPECT_EQ(after.scale, 3000000040) << c.typed;
  }
}

TEST_F(EllipseTypeDlgTest, CustomShowsTheFlatteningOfItsOwnAxes) {
  CQaGeoCvt cvt;
  // Projection 2 is not Lambert, so the fourth argument is a semi-minor axis here.
  cvt.Set_Cvt_Par(4, 2, 6378000, 6357000, 0, 0, 500000, 0, 1, 0, nullptr);
  seam.onModal([](QDialog& d) {
    EXPECT_TRUE(checked(d, kCustom));
    EXPECT_TRUE(enabled(d, D::kIdAxisA));
    EXPECT_EQ(fieldText(d, D::kIdAxisA), "6378000");
    EXPECT_EQ(fieldText(d, D::kIdAxisB), "6357000");
    EXPECT_EQ(fieldText(d, D::kIdFlattening), "0.00329256820319849") << "hand: 21000 / 6378000";
    type(d, D::kIdAxisB, "6356000");
    click(d, kOk);
  });
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
  const GeoCvtParameters p = parametersOf(cvt);
  EXPECT_EQ(p.a, 6378000);
  // Outside Lambert the typed axis is stored as a length; it is not turned into a flattening as in
  // the test above.
  EXPECT_EQ(p.b, 6356000);
}

TEST_F(EllipseTypeDlgTest, Beijing54SetsGaussKrugerAndKeepsTheFalseNorthing) {
  CQaGeoCvt cvt;
  // Projection 1, false easting 0 and scale 0.9 all differ from what the Beijing54 button sets, so
  // each check below sees a real change.
  cvt.Set_Cvt_Par(0, 1, 0, 0, 0, 0, 0, 123, 0.9, 0, nullptr);
  seam.onModal([](QDialog& d) {
    choose(d, D::kIdHemisphere, D::kHemisphereSouth);  // 123 stays: not UTM
    click(d, kBeijing54);
    EXPECT_EQ(fieldText(d, D::kIdAxisA), "6378245");
    EXPECT_EQ(fieldText(d, D::kIdAxisB), "6356863.01877305");
    EXPECT_EQ(fieldText(d, D::kIdFlattening), "0.00335232986925914");
    EXPECT_EQ(listText(d, D::kIdProjection), "Gauss Kruger");
    EXPECT_EQ(fieldText(d, D::kIdScale), "1");
    EXPECT_EQ(fieldText(d, D::kIdFalseEasting), "500000");
    // Beijing54 puts the hemisphere back to North. The false northing still stays 123, because
    // going north clears only the exact value 10000000.
    EXPECT_EQ(listText(d, D::kIdHemisphere), "North");
    EXPECT_EQ(fieldText(d, D::kIdFalseNorthing), "123");
    click(d, kOk);
  });
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
  const GeoCvtParameters p = parametersOf(cvt);
  EXPECT_EQ(p.ellipsoid, 1);
  EXPECT_EQ(p.projection, 2);
  EXPECT_EQ(p.fn, 123);
  EXPECT_EQ(p.fe, 500000);
}

TEST_F(EllipseTypeDlgTest, Wgs84SetsUtmAndKeepsSouth) {
  // The dialog derives the hemisphere from the false northing, so 10000000 opens it on South.
  CQaGeoCvt cvt = gaussKruger(10000000);
  seam.onModal([](QDialog& d) {
    EXPECT_EQ(listText(d, D::kIdHemisphere), "South");
    // Any easting other than 500000 will do: it shows that the button overwrites the field and
    // does not just fill an empty one.
    type(d, D::kIdFalseEasting, "300000");
    click(d, kWgs84);
    EXPECT_EQ(listText(d, D::kIdProjection), "UTM");
    EXPECT_EQ(fieldText(d, D::kIdScale), "0.9996");
    EXPECT_EQ(fieldText(d, D::kIdFalseEasting), "500000");
    // Unlike Beijing54, this button leaves the hemisphere alone, and the false northing of
    // 10000000 stays with it.
    EXPECT_EQ(listText(d, D::kIdHemisphere), "South");
    EXPECT_EQ(fieldText(d, D::kIdFalseNorthing), "10000000");
    EXPECT_EQ(fieldText(d, D::kIdAxisA), "6378137");
    click(d, kCancel);
  });
  EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 0);
}

TEST_F(EllipseTypeDlgTest, HemisphereRules) {
  const struct {
    int projection;
    const char* falseNorthing;
    int hemisphere;
    const char* shown;
    const char* source;
  } cases[] = {
      {2, "0", D::kHemisphereSouth, "10000000", "rule: south turns 0 into 10000000"},
      {2, "123", D::kHemisphereSouth, "123", "rule: south keeps other values"},
      {3, "123", D::kHemisphereSouth, "10000000", "rule: south under UTM always gives 10000000"},
      {2, "10000000", D::kHemisphereNorth, "0", "rule: north turns 10000000 into 0"},
      {2, "123", D::kHemisphereNorth, "123", "rule: north keeps other values"},
  };
  // Each case gets its own converter and its own dialog run, so no false northing is carried over
  // from the case before.
  for (const auto& c : cases) {
    CQaGeoCvt cvt;
    cvt.Set_Cvt_Par(1, c.projection, 0, 0, 0, 0, 500000, 0, 1, 0, nullptr);
    seam.onModal([&](QDialog& d) {
      // The value is typed before the hemisphere is chosen, since the choice makes the dialog read
      // its fields and apply the rule to what it finds there.
      type(d, D::kIdFalseNorthing, c.falseNorthing);
      choose(d, D::kIdHemisphere, c.hemisphere);
      EXPECT_EQ(fieldText(d, D::kIdFalseNorthing), c.shown)
          << "projection " << c.projection << " false northing " << c.falseNorthing << " ("
          << c.source << ")";
      click(d, kCancel);
    });
    cvt.Set_Cvt_Par_ByGUI();
  }
}

TEST_F(EllipseTypeDlgTest, ProjectionListRules) {
  // The choices below build on each other: each new projection starts from the easting and scale
  // that the one before left, so their order must not change.
  CQaGeoCvt cvt = gaussKruger();
  seam.onModal([](QDialog& d) {
    type(d, D::kIdFalseEasting, "300000");
    choose(d, D::kIdProjection, 1);
    EXPECT_EQ(fieldText(d, D::kIdFalseEasting), "300000")
        << "rule: a false easting other than 0 is kept";
    EXPECT_EQ(fieldText(d, D::kIdScale), "1") << "rule: a new projection starts at scale 1";
    choose(d, D::kIdProjection, 3);
    EXPECT_EQ(fieldText(d, D::kIdFalseEasting), "500000") << "rule: UTM always takes 500000";
    EXPECT_EQ(fieldText(d, D::kIdScale), "0.9996");
    // UTM has just set 500000, so the field is put back to 0 to reach the rule that fills an empty
    // easting.
    type(d, D::kIdFalseEasting, "0");
    choose(d, D::kIdProjection, 4);
    EXPECT_EQ(fieldText(d, D::kIdFalseEasting), "500000") << "0 becomes 500000";
    EXPECT_EQ(fieldText(d, D::kIdScale), "40");
    EXPECT_EQ(fieldText(d, D::kIdSecondParallel), "50");
    click(d, kOk);
  });
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
  const GeoCvtParameters p = parametersOf(cvt);
  EXPECT_EQ(p.projection, 4);
  // The default parallels 40 and 50, packed: 40 times 100000 times 1000, plus 50.
  EXPECT_EQ(p.scale, 4000000050);
}

TEST_F(EllipseTypeDlgTest, FieldExchangeStopsAtTheFirstFailure) {
  CQaGeoCvt cvt = gaussKruger();
  seam.onModal([&](QDialog& d) {
    // Exchange order: 1006, 1007, 1005, 1004, ...; 1005 fails.
    type(d, D::kIdFalseEasting, " 250 ");
    type(d, D::kIdFalseNorthing, "7");
    type(d, D::kIdOriginLatitude, "abc");
    type(d, D::kIdCentralMeridian, "99");
    // Reading takes over 250 and 7, then stops at "abc" with one message. Showing the members
    // afterwards overwrites the typed texts, so "abc" goes back to 0 and the unread 99 goes back
    // to 117.
    choose(d, D::kIdHemisphere, D::kHemisphereNorth);  // reads, then shows the members
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, "Enter a number.");
    EXPECT_EQ(seam.messages[0].caption, "QaGeoCvt64");
    EXPECT_EQ(fieldText(d, D::kIdFalseEasting), "250") << "took its new value";
    EXPECT_EQ(fieldText(d, D::kIdFalseNorthing), "7") << "took its new value";
    EXPECT_EQ(fieldText(d, D::kIdOriginLatitude), "0") << "kept its previous value";
    EXPECT_EQ(fieldText(d, D::kIdCentralMeridian), "117") << "after the failure: kept";

    // An exponent without digits is not a number either, so this field fails again.
    type(d, D::kIdOriginLatitude, "1e");
    click(d, kOk);
    EXPECT_TRUE(d.isVisible()) << "OK with a failing field keeps the dialog open";
    // The list is not cleared in between: one message from the hemisphere choice and two from OK.
    EXPECT_EQ(seam.messages.size(), 3u) << "OnOK reads twice, each read prompts";
    type(d, D::kIdOriginLatitude, "30");
    type(d, D::kIdCentralMeridian, "120");
    // With every field readable, the same button now closes the dialog and the call returns 1.
    click(d, kOk);
  });
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
  const GeoCvtParameters p = parametersOf(cvt);
  EXPECT_EQ(p.fe, 250);
  EXPECT_EQ(p.fn, 7);
  EXPECT_DOUBLE_EQ(p.lat0, 30 * kDegToRad);
  EXPECT_DOUBLE_EQ(p.lon0, 120 * kDegToRad);
}

TEST_F(EllipseTypeDlgTest, ZoneToMeridianSetsTheCentralMeridianOnOk) {
  CQaGeoCvt cvt = gaussKruger();
  seam.onModal([&](QDialog& d) {
    // Starts from a meridian that no zone used here gives, so the 123 below must come from the
    // zone dialog.
    type(d, D::kIdCentralMeridian, "1");
    // Registered inside the running handler and just before the click, so the zone dialog that the
    // click opens takes it.
    seam.onModal([](QDialog& zone) {
      EXPECT_TRUE(enabled(zone, Z::kIdThreeDegree)) << "opened for Gauss Kruger";
      type(zone, Z::kIdZoneNumber, "21");
      click(zone, kOk);
    });
    click(d, D::kIdZoneToMeridian);
    // Zone 21 in six-degree zones: 21 times 6, minus 3, is 123.
    EXPECT_EQ(fieldText(d, D::kIdCentralMeridian), "123");

    seam.onModal([](QDialog& zone) {
      // Zone 20 would give 117, so a Cancel that was treated as OK would be seen.
      type(zone, Z::kIdZoneNumber, "20");
      click(zone, kCancel);
    });
    click(d, D::kIdZoneToMeridian);
    EXPECT_EQ(fieldText(d, D::kIdCentralMeridian), "123") << "Cancel changes nothing";

    // The zone dialog is opened again under transverse Mercator. The same zone 20 now yields 0,
    // and the 123 already in the field is overwritten with it.
    choose(d, D::kIdProjection, 1);
    seam.onModal([](QDialog& zone) {
      type(zone, Z::kIdZoneNumber, "20");
      click(zone, kOk);
    });
    click(d, D::kIdZoneToMeridian);
    EXPECT_EQ(fieldText(d, D::kIdCentralMeridian), "0") << "rule: transverse Mercator has no zones";
    click(d, kCancel);
  });
  EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 0);
}

TEST_F(EllipseTypeDlgTest, LoadRejectsAFileNotStartingWithABracket) {
  const std::string bad = dir.file("bad.gcd");
  // The section and its key are well formed; the file is turned down only because its first
  // character is a semicolon.
  writeFile(bad, "; zone 20\n[GeoCvtInf]\nProjectid=3\n");
  // Both ways out are tried, since the rejected path is remembered inside the dialog and reaches
  // the converter only through OK.
  for (const bool confirm : {false, true}) {
    CQaGeoCvt cvt = gaussKruger();
    const GeoCvtParameters before = parametersOf(cvt);
    seam.answerFile(bad);
    seam.onModal([&](QDialog& d) {
      // An unsaved entry that a partly applied load would wipe out.
      type(d, D::kIdFalseEasting, "1234");
      click(d, D::kIdLoad);
      ASSERT_EQ(seam.messages.size(), 1u);
      EXPECT_EQ(seam.messages[0].caption, "Error");
      EXPECT_EQ(seam.messages[0].text, "Invalidate GCD file.\n\n不是有效的GCD文件格式。");
      EXPECT_EQ(seam.messages[0].owner, &d)
          << "owned by the dialog that opened the chooser, not by whatever has the focus";
      EXPECT_EQ(fieldText(d, D::kIdFalseEasting), "1234") << "the fields stay as they were";
      click(d, confirm ? kOk : kCancel);
    });
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), confirm ? 1 : 0);
    EXPECT_STREQ(cvt.GetFilePN(), confirm ? bad.c_str() : "")
        << (confirm ? "OK gives the rejected path" : "Cancel keeps the path");
    // Compared only for Cancel: OK takes over the typed easting 1234, so the parameters differ by
    // design.
    if (!confirm) expectSameParameters(parametersOf(cvt), before, "Cancel");
    // The seam lives through both passes, and the next one expects exactly one message again.
    seam.messages.clear();
  }
}

TEST_F(EllipseTypeDlgTest, LoadAcceptsBlankSpaceBeforeTheSection) {
  // Line feeds, blanks, tabs and carriage returns may all come before the bracket, also mixed.
  const char* const leads[] = {"\n", "  \t", "\r\n\r\n  "};
  for (const char* lead : leads) {
    const std::string file = dir.file("lead.gcd");
    writeFile(file, std::string(lead) + "[GeoCvtInf]\nEllipsoid=1\nProjectid=2\n");
    CQaGeoCvt cvt;
    seam.answerFile(file);
    seam.onModal([&](QDialog& d) {
      click(d, D::kIdLoad);
      click(d, kOk);
    });
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
    // The streamed text is evaluated only when the check fails, and then the list has an element,
    // so at(0) does not throw on success.
    EXPECT_TRUE(seam.messages.empty()) << '"' << lead << "\": " << seam.messages.at(0).text;
    // A default converter opens as WGS84 and geodetic, so the values 1 and 2 can only come from
    // the file.
    EXPECT_EQ(parametersOf(cvt).ellipsoid, 1) << '"' << lead << '"';
    EXPECT_EQ(parametersOf(cvt).projection, 2) << '"' << lead << '"';
    seam.messages.clear();
  }
}

TEST_F(EllipseTypeDlgTest, LoadOfAMissingFileIsRejectedToo) {
  CQaGeoCvt cvt;
  // The file is not created. A load that cannot read anything has to give one message, just like a
  // wrong format.
  seam.answerFile(dir.file("missing.gcd"));
  seam.onModal([&](QDialog& d) {
    click(d, D::kIdLoad);
    EXPECT_EQ(seam.messages.size(), 1u);
    click(d, kCancel);
  });
  cvt.Set_Cvt_Par_ByGUI();
}

TEST_F(EllipseTypeDlgTest, OkAfterLoadTakesTheFileButKeepsTheHostsHeightAdjustment) {
  const std::string file = dir.file("sys.gcd");
  CQaGeoCvt source;
  // Ellipsoid, projection, elevation id and height file name all differ from the converter below,
  // so each result can be traced to its source.
  source.Set_Cvt_Par(2, 3, 0, 0, 0, 117 * kDegToRad, 500000, 10000000, 0.9996, 3, "file.adj");
  ASSERT_EQ(source.Save2File(file.c_str()), 1);

  CQaGeoCvt cvt;
  cvt.Set_Cvt_Par(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, "mine.adj");
  seam.answerFile(file);
  seam.onModal([](QDialog& d) {
    click(d, D::kIdLoad);
    EXPECT_TRUE(checked(d, 1013)) << "Xi'an 1980";
    EXPECT_EQ(listText(d, D::kIdProjection), "UTM");
    // Follows from the file's false northing of 10000000.
    EXPECT_EQ(listText(d, D::kIdHemisphere), "South");
    EXPECT_EQ(fieldText(d, D::kIdCentralMeridian), "117");
    EXPECT_EQ(fieldText(d, D::kIdFalseNorthing), "10000000");
    click(d, kOk);
  });
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
  const GeoCvtParameters p = parametersOf(cvt);
  EXPECT_EQ(p.ellipsoid, 2);
  EXPECT_EQ(p.projection, 3);
  // The two height settings part ways on OK: the id 3 replaces the converter's 1, while the name
  // "mine.adj" is kept and "file.adj" is ignored.
  EXPECT_EQ(p.elevationId, 3) << "the file's Elevationid";
  EXPECT_STREQ(p.heightFile, "mine.adj") << "the converter's own ElevationHeiAdj";
  // After OK the converter also takes the path of the loaded file as its own.
  EXPECT_STREQ(cvt.GetFilePN(), file.c_str());
  ASSERT_EQ(seam.fileRequests.size(), 1u);
  EXPECT_EQ(seam.fileRequests[0].mode, qageocvt::ui::FileChooserMode::open);
  // Pairs of label and pattern separated by bars, with two bars at the end.
  EXPECT_EQ(seam.fileRequests[0].filter, "Gcd File(*.gcd)|*.gcd|All File(*.*)|*.*||");
  EXPECT_EQ(seam.fileRequests[0].defaultExtension, "gcd");
}

TEST_F(EllipseTypeDlgTest, CancelAfterSaveKeepsTheFileAndTheConverter) {
  const std::string file = dir.file("saved.gcd");
  CQaGeoCvt cvt = gaussKruger();
  // Gives the converter a path. The save chooser later proposes that file's name and folder, and
  // Cancel must leave the path as it is.
  ASSERT_EQ(cvt.Save2File(dir.file("start.gcd").c_str()), 1);
  const GeoCvtParameters before = parametersOf(cvt);
  seam.answerFile(file);
  seam.onModal([](QDialog& d) {
    type(d, D::kIdCentralMeridian, "111");
    // Saving writes what the fields show at that moment, so the meridian 111 reaches the file
    // although the dialog is cancelled afterwards.
    click(d, D::kIdSave);
    click(d, kCancel);
  });
  EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 0);
  expectSameParameters(parametersOf(cvt), before, "Cancel after save");
  EXPECT_STREQ(cvt.GetFilePN(), dir.file("start.gcd").c_str());
  ASSERT_EQ(seam.fileRequests.size(), 1u);
  EXPECT_EQ(seam.fileRequests[0].mode, qageocvt::ui::FileChooserMode::save);
  EXPECT_EQ(seam.fileRequests[0].proposedName, "start.gcd");
  EXPECT_EQ(seam.fileRequests[0].initialFolder, dir.path());

  // The file is read through a second converter, because loading it into the first would change
  // the state just checked.
  CQaGeoCvt saved;
  ASSERT_EQ(saved.Load4File(file.c_str()), 1) << "the saved file exists";
  const GeoCvtParameters s = parametersOf(saved);
  EXPECT_DOUBLE_EQ(s.lon0, 111 * kDegToRad);
  // The converter has "mine.adj", but the name is not passed on to the saved file.
  EXPECT_STREQ(s.heightFile, "") << "saved with an empty ElevationHeiAdj";
}

TEST_F(EllipseTypeDlgTest, CancelChangesNothing) {
  CQaGeoCvt cvt = gaussKruger(10000000);
  ASSERT_EQ(cvt.Save2File(dir.file("start.gcd").c_str()), 1);
  const GeoCvtParameters before = parametersOf(cvt);
  // Both passes share one converter and one earlier snapshot. That works only as long as the first
  // pass really changes nothing, so a leak there would show in the second pass too.
  for (const bool escape : {false, true}) {
    seam.answerFile(dir.file("other.gcd"));
    seam.onModal([&](QDialog& d) {
      click(d, kWgs84);
      type(d, D::kIdCentralMeridian, "33");
      // Even a successful save under another name must not move the converter's path away from
      // start.gcd.
      click(d, D::kIdSave);
      if (escape)
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        click(d, kCancel);
    });
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 0);
    expectSameParameters(parametersOf(cvt), before, escape ? "Escape" : "Cancel");
    EXPECT_STREQ(cvt.GetFilePN(), dir.file("start.gcd").c_str());
  }
  // Read after both passes, so it covers the Cancel button and the Escape key. The section looked
  // for is the one that OK writes.
  EXPECT_FALSE(
      qageocvt::IniDocument::read(dir.file("config/QaGeoCvt64.INI"))->hasSection("EplsTypeDlg"))
      << "Cancel writes no profile values";
}

TEST_F(EllipseTypeDlgTest, OkWritesTheProfileValues) {
  CQaGeoCvt cvt = gaussKruger();
  seam.onModal([](QDialog& d) {
    type(d, D::kIdOriginLatitude, "22.5");
    click(d, kOk);
  });
  ASSERT_EQ(cvt.Set_Cvt_Par_ByGUI(), 1);
  const auto profile = qageocvt::IniDocument::read(dir.file("config/QaGeoCvt64.INI"));
  ASSERT_TRUE(profile);
  // The profile stores degrees as text, unlike the converter, which keeps radians.
  EXPECT_EQ(profile->value("EplsTypeDlg", "Longitude"), "117.000000000")
      << "hand: the Gauss-Kruger meridian 117, nine decimals";
  EXPECT_EQ(profile->value("EplsTypeDlg", "Latitude"), "22.500000000");
  // The converter's code for Beijing54, not its button id 1012.
  EXPECT_EQ(profile->value("EplsTypeDlg", "ElpsType"), "1");
  EXPECT_EQ(profile->value("EplsTypeDlg", "ProjType"), "2");
  const GeoCvtParameters p = parametersOf(cvt);
  EXPECT_DOUBLE_EQ(p.lat0, 22.5 * kDegToRad);
  // Confirming an edit that does not touch the height settings leaves the file name in place.
  EXPECT_STREQ(p.heightFile, "mine.adj");
}

}  // namespace
