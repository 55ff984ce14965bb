// The frame of Set_Cvt_Par_ByGUI: owner, threads, the library's own application
// object and the display check (the last two in a child process: a fresh
// process without a QApplication).
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include <qageocvt/QaGeoCvt.h>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "support/CapturedDiagnostics.h"
#include "support/RunCommand.h"
#include "support/TempDir.h"
#include "ui/StringTable.h"

using namespace qageocvt::test;

namespace {

constexpr int kOk = 1;
constexpr int kCancel = 2;

using ProbeRun = qageocvt::test::CommandRun;

// Runs the frame probe with the environment changes given as "env" arguments.
ProbeRun runProbe(const std::string& environment, const std::string& mode) {
  // The shell joins stderr to stdout, so the probe's "diag:" lines and its "result=" line both end
  // up in run.output. The probe path is quoted but the environment text is not, so a value in it
  // must not contain blanks.
  return qageocvt::test::runCommand("env " + environment + " '" QAGEOCVT_FRAME_PROBE "' " + mode +
                                    " 2>&1");
}

// QT_QPA_PLATFORM is removed too, because an inherited "offscreen" would let Qt start without any
// display.
const char* const kNoDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";

TEST(DialogFrame, NoDisplayReturnsZeroWithADiagnostic) {
  const ProbeRun run = runProbe(kNoDisplay, "main");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("result=0"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("diag: QaGeoCvt64: no dialog can be shown: no display"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("unchanged=1"), std::string::npos) << run.output;
}

TEST(DialogFrame, UnreachableX11DisplayReturnsZero) {
  // With Wayland removed and xcb forced, X11 is the one way left to a display. Exit status 0
  // matters here: QApplication aborts the process when its platform cannot start, so the display
  // must be checked before it is built.
  const ProbeRun run = runProbe("-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY=:9999", "main");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("result=0"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("no X11 display"), std::string::npos) << run.output;
}

TEST(DialogFrame, WithoutAnApplicationOnlyTheMainThreadMayCreateOne) {
  // The offscreen platform needs no display, so the refusal can only come from the thread.
  const ProbeRun run = runProbe("QT_QPA_PLATFORM=offscreen", "thread");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("result=0"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("only on the main thread"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("app=0"), std::string::npos) << "no application was created";
}

TEST(DialogFrame, CreatesItsOwnApplicationOnceAndKeepsIt) {
  TempDir dir;
  // LC_ALL names a locale that QApplication would make the process's own.
  const ProbeRun run =
      runProbe("QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 XDG_CONFIG_HOME=" + dir.path(), "main");
  EXPECT_EQ(run.status, 0) << run.output;
  // The probe calls twice in one process; same-app=1 says the second call found the application of
  // the first.
  EXPECT_NE(run.output.find("result=1 ellipsoid=1 result=1 same-app=1"), std::string::npos)
      << run.output;
  // The newline belongs to the search text: without it "C" would also match "C.UTF-8".
  EXPECT_NE(run.output.find("numeric-locale=C\n"), std::string::npos)
      << "the host's number locale is kept: " << run.output;
}

class DialogFrameInProcess : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << problem;
  }
  TempDir dir;
  // Initialised from dir, so dir must stay declared above it.
  ScopedEnv config{"XDG_CONFIG_HOME", dir.path().c_str()};
  ScopedEnv language{"LANGUAGE", "en_US"};
  ScriptedSeam seam;
};

TEST_F(DialogFrameInProcess, AnotherThreadGetsZeroAndTheConverterStays) {
  CQaGeoCvt cvt;
  // Starts at -1 so that the expected 0 can only come from the call.
  int result = -1;
  CapturedDiagnostics diagnostics;
  std::thread([&] { result = cvt.Set_Cvt_Par_ByGUI(); }).join();
  EXPECT_EQ(result, 0);
  EXPECT_NE(diagnostics.text().find("only on the thread of the QApplication"), std::string::npos)
      << diagnostics.text();
}

TEST_F(DialogFrameInProcess, TheFocusWindowOwnsTheDialog) {
  QWidget host;
  auto* field = new QLineEdit(&host);
  host.show();
  // focusWidget() reports the field only while its window is the active one.
  QApplication::setActiveWindow(&host);
  field->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), field);
  CQaGeoCvt cvt;
  QWidget* owner = nullptr;
  seam.onModal([&](QDialog& d) {
    // Read inside the handler, while the dialog exists. The expected owner is the top-level
    // window, not the line edit that has the focus.
    owner = d.parentWidget();
    click(d, kCancel);
  });
  cvt.Set_Cvt_Par_ByGUI();
  EXPECT_EQ(owner, &host);
  host.hide();
}

TEST_F(DialogFrameInProcess, NoFocusNoOwner) {
  QApplication::setActiveWindow(nullptr);
  CQaGeoCvt cvt;
  // The optional separates "the handler did not run" (empty) from "the dialog had no parent"
  // (holds nullptr).
  std::optional<QWidget*> owner;
  seam.onModal([&](QDialog& d) {
    owner = d.parentWidget();
    click(d, kCancel);
  });
  cvt.Set_Cvt_Par_ByGUI();
  EXPECT_EQ(owner, std::optional<QWidget*>(nullptr));
}

TEST_F(DialogFrameInProcess, TheLibrarysTranslationLastsOnlyForTheCall) {
  ScopedEnv chinese("LANGUAGE", "zh_CN");
  CQaGeoCvt cvt;
  QString during;
  seam.onModal([&](QDialog& d) {
    during = qageocvt::ui::loadString(qageocvt::ui::kIdsNorth);
    click(d, kCancel);
  });
  cvt.Set_Cvt_Par_ByGUI();
  EXPECT_EQ(during.toStdString(), "北半球");
  // LANGUAGE is still zh_CN here, so the English text shows that the translation went away with
  // the call, not with the environment.
  EXPECT_EQ(qageocvt::ui::loadString(qageocvt::ui::kIdsNorth).toStdString(), "North");
}

}  // namespace
