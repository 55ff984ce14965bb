// The zone calculator driven through its widgets.
#include "ui/SolveZoneDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "geocvt/GeoConstants.h"

using namespace qageocvt::test;
using qageocvt::ui::CSolveZoneDlg;
using qageocvt::ui::MessageIcon;

namespace {

// click() finds a button by its object name, so these two must equal the ids the dialog gives its
// ending buttons.
constexpr int kOk = 1;
constexpr int kCancel = 2;

// Each test gets its own seam, and what the seam noted down fails the test at teardown, so run()
// leaves that check out. The language is declared before the seam, so the variable is set first
// and restored last.
class SolveZoneDlgTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << problem;
  }

  // Runs the calculator for a projection kind with a script; the result when it
  // ended with OK.
  std::optional<double> run(int kind, ScriptedSeam::Script script) {
    // A new dialog for each call keeps one table row from inheriting the text or mode of the row
    // before.
    CSolveZoneDlg dialog;
    dialog.setProjectionKind(kind);
    // The script must be queued before DoModal, which does not return until the script has ended
    // the dialog.
    seam.onModal(std::move(script));
    // An empty result keeps a cancelled run apart from a meridian of 0, which is a genuine answer
    // for kinds without zones.
    if (dialog.DoModal() != CSolveZoneDlg::kIdOk) return std::nullopt;
    return dialog.centralMeridian();
  }

  // The tests compare English texts such as "Degrees", so the language is pinned whatever the
  // machine uses.
  ScopedEnv language{"LANGUAGE", "en_US"};
  ScriptedSeam seam;
};

TEST_F(SolveZoneDlgTest, OpensInZoneModeWithSixDegreeZones) {
  run(qageocvt::kProjGaussKruger, [](QDialog& d) {
    EXPECT_TRUE(checked(d, CSolveZoneDlg::kIdSixDegree));
    EXPECT_FALSE(checked(d, CSolveZoneDlg::kIdThreeDegree));
    EXPECT_TRUE(enabled(d, CSolveZoneDlg::kIdThreeDegree));
    EXPECT_TRUE(checked(d, CSolveZoneDlg::kIdZoneMode));
    EXPECT_TRUE(enabled(d, CSolveZoneDlg::kIdZoneNumber));
    EXPECT_FALSE(enabled(d, CSolveZoneDlg::kIdLongitude));
    EXPECT_EQ(fieldText(d, CSolveZoneDlg::kIdZoneNumber), "1");
    EXPECT_EQ(fieldText(d, CSolveZoneDlg::kIdLongitude), "0");
    EXPECT_EQ(listText(d, CSolveZoneDlg::kIdUnit), "Degrees");
    // A script has to end its dialog by itself. The result of run() is ignored here because just
    // the opening state matters.
    click(d, kCancel);
  });
}

// UTM is defined on six-degree zones alone, so the other width must be out of reach.
TEST_F(SolveZoneDlgTest, OpenedForUtmDisablesThreeDegree) {
  run(qageocvt::kProjUtm, [](QDialog& d) {
    EXPECT_FALSE(enabled(d, CSolveZoneDlg::kIdThreeDegree));
    EXPECT_TRUE(checked(d, CSolveZoneDlg::kIdSixDegree));
    click(d, kCancel);
  });
}

TEST_F(SolveZoneDlgTest, OpenedWithoutAKindDisablesTheZoneNumber) {
  run(-1, [](QDialog& d) {
    EXPECT_FALSE(enabled(d, CSolveZoneDlg::kIdZoneNumber));
    click(d, kCancel);
  });
}

// One row holds the input, the expected meridian and how that number was worked out apart from the
// code; the last is printed when the row fails.
struct ZoneRun {
  int kind;
  bool threeDegree;
  const char* zone;
  double meridian;
  const char* source;
};

// UTM counts zones from 180 west and Gauss-Kruger from Greenwich, so UTM zone 31 matches
// Gauss-Kruger zone 1. Zone 20 at six degrees and zone 39 at three share the meridian 117, which
// shows that the width is taken into account. Zone 60 at three degrees stays 180 and is not folded
// to -180.
const ZoneRun kZoneRuns[] = {
    {qageocvt::kProjUtm, false, "1", -177, "hand: zone 1 is band 31, 6 x 31 - 3 = 183, less 360"},
    {qageocvt::kProjUtm, false, "31", 3, "hand: zone 31 is band 1, 6 x 1 - 3"},
    {qageocvt::kProjGaussKruger, false, "20", 117, "hand: 6 x 20 - 3"},
    {qageocvt::kProjGaussKruger, true, "39", 117, "hand: 3 x 39"},
    {qageocvt::kProjGaussKruger, true, " 60 ", 180,
     "hand: 3 x 60; blanks around the number are read"},
    {qageocvt::kProjTransverseMercator, false, "20", 0, "rule: transverse Mercator has no zones"},
    {qageocvt::kProjLambert, true, "20", 0, "rule: Lambert has no zones"},
};

TEST_F(SolveZoneDlgTest, ZoneModeThroughTheWidgets) {
  for (const ZoneRun& r : kZoneRuns) {
    // Capturing the row by reference works because the script runs inside run(), before the loop
    // moves on.
    const auto result = run(r.kind, [&](QDialog& d) {
      // Six degrees is the opening choice, so just the other width needs a click.
      if (r.threeDegree) click(d, CSolveZoneDlg::kIdThreeDegree);
      type(d, CSolveZoneDlg::kIdZoneNumber, r.zone);
      click(d, kOk);
    });
    // An empty optional equals no number, so a refused input fails here too.
    EXPECT_EQ(result, r.meridian) << "kind " << r.kind << " zone " << r.zone << " (" << r.source
                                  << ")";
  }
}

// The unit is an index into the drop-down list; in the rows 0 is degrees, 1 radians and 2 packed
// degrees and minutes.
struct LongitudeRun {
  int kind;
  bool threeDegree;
  int unit;
  const char* longitude;
  double meridian;
  const char* source;
};

// A band includes its eastern edge, so 120 goes to 114 to 120; -180 has no band to its west and
// falls into the first. The digits 118.4 appear twice: packed they mean 118 + 40/60 = 118.67,
// beyond the edge at 118.5, so 120; as plain degrees they stay below it, so 117. For 179 the band
// is 178.5 to 181.5, centred on 180.
const LongitudeRun kLongitudeRuns[] = {
    {qageocvt::kProjUtm, false, 0, "116.4", 117, "hand: band 114 to 120, centre 117"},
    {qageocvt::kProjUtm, false, 0, "120", 117,
     "rule: an edge belongs to the western band, 114 to 120"},
    {qageocvt::kProjUtm, false, 0, "-180", -177, "hand: first band, -180 to -174"},
    {qageocvt::kProjUtm, false, 0, "180", 177, "hand: last band, 174 to 180"},
    {qageocvt::kProjGaussKruger, true, 0, "116.4", 117, "hand: band 115.5 to 118.5, centre 117"},
    {qageocvt::kProjGaussKruger, true, 0, "118.5", 117,
     "rule: an edge belongs to the western band, 115.5 to 118.5"},
    {qageocvt::kProjGaussKruger, false, 1, "2.0", 117,
     "hand: 2 rad = 114.59 degrees, band 114 to 120"},
    {qageocvt::kProjGaussKruger, true, 2, "118.4", 120,
     "hand: packed 118 40', band 118.5 to 121.5"},
    {qageocvt::kProjGaussKruger, true, 0, "118.4", 117, "hand: 118.4 degrees, band 115.5 to 118.5"},
    {qageocvt::kProjGaussKruger, true, 0, "179", 180, "antimeridian band"},
    {qageocvt::kProjTransverseMercator, false, 0, "116.4", 0,
     "rule: transverse Mercator has no zones"},
};

TEST_F(SolveZoneDlgTest, LongitudeModeThroughTheWidgets) {
  for (const LongitudeRun& r : kLongitudeRuns) {
    const auto result = run(r.kind, [&](QDialog& d) {
      // The mode box opens checked, so one click clears it and hands the input over to the
      // longitude and its unit.
      click(d, CSolveZoneDlg::kIdZoneMode);
      EXPECT_FALSE(checked(d, CSolveZoneDlg::kIdZoneMode));
      EXPECT_TRUE(enabled(d, CSolveZoneDlg::kIdLongitude));
      EXPECT_FALSE(enabled(d, CSolveZoneDlg::kIdZoneNumber));
      EXPECT_TRUE(enabled(d, CSolveZoneDlg::kIdUnit));
      if (r.threeDegree) click(d, CSolveZoneDlg::kIdThreeDegree);
      choose(d, CSolveZoneDlg::kIdUnit, r.unit);
      type(d, CSolveZoneDlg::kIdLongitude, r.longitude);
      click(d, kOk);
    });
    EXPECT_EQ(result, r.meridian) << "kind " << r.kind << " longitude " << r.longitude << " unit "
                                  << r.unit << " (" << r.source << ")";
  }
  // No row may have raised a message, so both limits, -180 and 180, count as valid input.
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(SolveZoneDlgTest, ZoneModeCanBeSwitchedBackOn) {
  run(qageocvt::kProjGaussKruger, [](QDialog& d) {
    click(d, CSolveZoneDlg::kIdZoneMode);
    click(d, CSolveZoneDlg::kIdZoneMode);
    EXPECT_TRUE(checked(d, CSolveZoneDlg::kIdZoneMode));
    EXPECT_TRUE(enabled(d, CSolveZoneDlg::kIdZoneNumber));
    EXPECT_FALSE(enabled(d, CSolveZoneDlg::kIdLongitude));
    click(d, kCancel);
  });
}

// 3.2 lies within -180 to 180 as typed, but 3.2 rad is about 183.3 degrees. The refusal therefore
// comes after the conversion, with another text than the range checks of the fields.
TEST_F(SolveZoneDlgTest, LongitudeOutOfRangeAfterConversionIsAnInputError) {
  const auto result = run(qageocvt::kProjGaussKruger, [&](QDialog& d) {
    click(d, CSolveZoneDlg::kIdZoneMode);
    choose(d, CSolveZoneDlg::kIdUnit, 1);
    type(d, CSolveZoneDlg::kIdLongitude, "3.2");
    click(d, kOk);
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    // A failed ASSERT leaves the script at once, before the lines below index an empty list.
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, "Input error! ");
    EXPECT_EQ(seam.messages[0].caption, "QaGeoCvt64");
    EXPECT_EQ(seam.messages[0].icon, MessageIcon::warning);
    EXPECT_EQ(seam.messages[0].owner, &d);
    click(d, kCancel);
  });
  EXPECT_EQ(result, std::nullopt);
}

// One dialog goes through three refusals and then an accepted input. The messages pile up in the
// seam, so the expected count grows by one with each refusal.
TEST_F(SolveZoneDlgTest, RangeChecksKeepTheDialogOpen) {
  const auto result = run(qageocvt::kProjGaussKruger, [&](QDialog& d) {
    type(d, CSolveZoneDlg::kIdZoneNumber, "361");
    click(d, kOk);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, "Enter an integer between 0 and 360.");
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(d, CSolveZoneDlg::kIdZoneNumber))
        << "the failing field takes the focus";

    // In zone mode the disabled longitude field is still read and range-tested.
    EXPECT_EQ(fieldText(d, CSolveZoneDlg::kIdZoneNumber), "361") << "the typed text stays";
    // 360 is the upper limit and passes the zone check, so the second message can come from the
    // longitude alone.
    type(d, CSolveZoneDlg::kIdZoneNumber, "360");
    type(d, CSolveZoneDlg::kIdLongitude, "200");
    click(d, kOk);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(seam.messages.size(), 2u);
    EXPECT_EQ(seam.messages[1].text, "Enter a number between -180 and 180.");

    // Text that is no number gets its own message, not the one about the range.
    type(d, CSolveZoneDlg::kIdLongitude, "x");
    click(d, kOk);
    ASSERT_EQ(seam.messages.size(), 3u);
    EXPECT_EQ(seam.messages[2].text, "Enter a number.");

    // Both fields must be valid again before OK is accepted. Zone mode is still on, so zone 20
    // gives 6 x 20 - 3 = 117; longitude 180 would have given 177.
    type(d, CSolveZoneDlg::kIdLongitude, "180");
    type(d, CSolveZoneDlg::kIdZoneNumber, "20");
    click(d, kOk);
  });
  EXPECT_EQ(result, 117.0);
}

TEST_F(SolveZoneDlgTest, EscapeCancels) {
  const auto result = run(qageocvt::kProjGaussKruger, [](QDialog& d) {
    type(d, CSolveZoneDlg::kIdZoneNumber, "20");
    // The key goes to the dialog itself. With OK the typed zone would have given 117, so the empty
    // result shows it was dropped.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(result, std::nullopt);
}

}  // namespace
