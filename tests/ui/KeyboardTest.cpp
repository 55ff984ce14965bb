// The keyboard in the dialogs, with real key events: Enter on a focused push
// button presses that button; with the focus in a field it presses OK.
#include <QTest>

#include <gtest/gtest.h>

#include <qageocvt/QaGeoCvt.h>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "geocvt/GeoConstants.h"
#include "support/TempDir.h"
#include "ui/EllipseTypeDlg.h"
#include "ui/SolveZoneDlg.h"

using namespace qageocvt::test;
using D = qageocvt::ui::CEllipseTypeDlg;
using Z = qageocvt::ui::CSolveZoneDlg;

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;
// The converter holds angles in radians while the meridian box takes degrees: 117 degrees is
// stored as about 2.042.
constexpr double kDegToRad = 0.017453292519943295;

// Gives the control the focus as Tab does, then presses Enter on it.
void pressEnterOn(const QDialog& dialog, int id) {
  // The focus has to move before the key is sent, because which button Enter presses in a Qt
  // dialog can depend on the focus.
  QWidget* widget = control<QWidget>(dialog, id);
  widget->setFocus(Qt::TabFocusReason);
  QTest::keyClick(widget, Qt::Key_Return);
}

class KeyboardTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Problems the seam collected during a test turn into failures here, so a script that did not
    // run as planned cannot pass unnoticed.
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << problem;
  }

  // Must stay above config, whose initializer calls dir.file(); members are built in the order of
  // declaration.
  TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config").c_str()};
  ScopedEnv language{"LANGUAGE", "en_US"};
  ScriptedSeam seam;
};

TEST_F(KeyboardTest, EnterOnAButtonOfTheCoordinateSystemDialogPressesThatButton) {
  const struct {
    int button;
    const char* what;
    int fileRequests;  // choosers the button opens
    bool opensZoneCalculator;
  } rows[] = {
      {D::kIdLoad, "Load From File..", 1, false},
      {D::kIdSave, "Save To File..", 1, false},
      {D::kIdZoneToMeridian, "Zone To Meridian ", 0, true},
  };
  for (const auto& row : rows) {
    CQaGeoCvt cvt;
    cvt.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kDegToRad, 500000, 0, 1, 0, nullptr);
    // No value stands for a cancelled chooser, so Load and Save touch no file. It is queued only
    // for rows that open one.
    if (row.fileRequests > 0) seam.answerFile(std::nullopt);
    bool zoneOpened = false;
    seam.onModal([&](QDialog& d) {
      // Registered from inside the running handler, so that it serves the next dialog, the one the
      // button opens. It has to be in place before Enter is pressed, since that dialog opens and
      // closes within the key press.
      if (row.opensZoneCalculator)
        seam.onModal([&](QDialog& zone) {
          zoneOpened = true;
          click(zone, kCancel);
        });
      pressEnterOn(d, row.button);
      EXPECT_TRUE(d.isVisible()) << row.what << ": the dialog stays open";
      // The dialog is still open at this point and has to be ended, or Set_Cvt_Par_ByGUI would not
      // return. Cancel makes the result 0; a 1 would mean that Enter had reached OK.
      click(d, kCancel);
    });
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 0) << row.what << ": OK was not pressed";
    EXPECT_EQ(static_cast<int>(seam.fileRequests.size()), row.fileRequests) << row.what;
    EXPECT_EQ(zoneOpened, row.opensZoneCalculator) << row.what;
    // The seam lives through all rows and its request list grows, so it is emptied to let the next
    // row count from zero.
    seam.fileRequests.clear();
  }
}

TEST_F(KeyboardTest, EnterOnCancelCancelsAndInAFieldPressesOk) {
  for (const bool onCancel : {true, false}) {
    CQaGeoCvt cvt;
    // The object starts at 117 degrees and the box gets 111, so the meridian read back shows which
    // button Enter pressed: 117 after Cancel, 111 after OK.
    cvt.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kDegToRad, 500000, 0, 1, 0, nullptr);
    seam.onModal([&](QDialog& d) {
      type(d, D::kIdCentralMeridian, "111");
      // Cancel had the focus (and was Enter's button) before the field got it.
      control<QWidget>(d, kCancel)->setFocus(Qt::TabFocusReason);
      pressEnterOn(d, onCancel ? kCancel : D::kIdCentralMeridian);
      EXPECT_FALSE(d.isVisible()) << (onCancel ? "Cancel" : "field") << ": Enter ends the dialog";
    });
    const int result = cvt.Set_Cvt_Par_ByGUI();
    int ellipsoid = 0, projection = 0, elevationId = 0;
    double a = 0, b = 0, lat = 0, lon = 0, fe = 0, fn = 0, scale = 0;
    cvt.Get_Cvt_Par(&ellipsoid, &projection, &a, &b, &lat, &lon, &fe, &fn, &scale, &elevationId,
                    nullptr);
    if (onCancel) {
      EXPECT_EQ(result, 0) << "Enter on Cancel";
      EXPECT_DOUBLE_EQ(lon, 117 * kDegToRad) << "Enter on Cancel";
    } else {
      EXPECT_EQ(result, 1) << "Enter in a field";
      EXPECT_DOUBLE_EQ(lon, 111 * kDegToRad) << "Enter in a field";
    }
  }
}

TEST_F(KeyboardTest, ZoneCalculatorEnterOnCancelCancelsAndInAFieldPressesOk) {
  for (const bool onCancel : {true, false}) {
    Z dialog;
    dialog.setProjectionKind(qageocvt::kProjGaussKruger);
    seam.onModal([&](QDialog& d) {
      type(d, Z::kIdZoneNumber, "20");
      // As in the test above, Cancel gets the focus first, so the field case also proves that
      // leaving Cancel hands Enter back to OK.
      control<QWidget>(d, kCancel)->setFocus(Qt::TabFocusReason);
      pressEnterOn(d, onCancel ? kCancel : Z::kIdZoneNumber);
      EXPECT_FALSE(d.isVisible()) << (onCancel ? "Cancel" : "field") << ": Enter ends the dialog";
    });
    const int result = dialog.DoModal();
    EXPECT_EQ(result, onCancel ? Z::kIdCancel : Z::kIdOk) << (onCancel ? "Cancel" : "field");
    if (!onCancel) EXPECT_EQ(dialog.centralMeridian(), 117) << "hand: 6 x 20 - 3";
  }
}

}  // namespace
