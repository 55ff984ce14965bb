// The seven-parameter setting dialog through CQaPar7Cvt::Set_Cvt_Par_ByGUI,
// driven through its widgets with the file choosers and message boxes answered by
// the scripted seam.
#include "ui/Par7Dlg.h"

#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <qageocvt/QaPar7Cvt.h>

#include <array>
#include <cmath>
#include <string>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "support/TempDir.h"
#include "ui/MessageBoxes.h"
#include "ui/SolvePar7Dlg.h"

using namespace qageocvt::test;
using D = qageocvt::ui::CPar7Dlg;
using S = qageocvt::ui::CSolvePar7Dlg;

namespace {

// These are the ids of the buttons, not results: Set_Cvt_Par_ByGUI returns 1 after OK and 0 after
// Cancel.
constexpr int kOk = 1;
constexpr int kCancel = 2;
// The boxes in the order of Set_Cvt_Par's arguments.
constexpr std::array<int, 7> kFields = {D::kIdDx, D::kIdDy, D::kIdDz,   D::kIdRx,
                                        D::kIdRy, D::kIdRz, D::kIdScale};

using Seven = std::array<double, 7>;

// The array follows the order of Get_Cvt_Par: Dx, Dy, Dz, Rx, Ry, Rz, Scale. The tests rely on
// these positions, for example 4 for Ry and 6 for Scale.
Seven parametersOf(const CQaPar7Cvt& p) {
  Seven v{};
  p.Get_Cvt_Par(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]);
  return v;
}

// Sets the numbers only and loads no file, so the object's path stays empty until a dialog stores
// one.
CQaPar7Cvt withParameters(const Seven& v) {
  CQaPar7Cvt p;
  p.Set_Cvt_Par(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  return p;
}

// Hand-picked: shifts of a typical Beijing54 -> WGS84 set, small rotations.
constexpr Seven kSample = {-15.8, 154.4, 82.3, -5.8e-6, 4.3e-6, -9.7e-6, -2.8e-6};
constexpr const char* kExamples = QAGEOCVT_EXAMPLES;

// Each test first queues its answers and dialog handlers in the seam and then calls
// Set_Cvt_Par_ByGUI, which runs them while the dialog is up. Handlers are used in the order they
// were registered, one for each dialog that opens. The configuration folder lies in the temporary
// folder, and the language is fixed because titles and messages are compared as English text.
class Par7DlgTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << problem;
  }

  TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir.file("config").c_str()};
  ScopedEnv language{"LANGUAGE", "en_US"};
  ScriptedSeam seam;
};

TEST_F(Par7DlgTest, DefaultObjectShowsSevenZerosAndOkStoresTheIdentity) {
  CQaPar7Cvt p = withParameters(kSample);
  // Assigning a fresh object over a filled one shows that assignment resets all seven values, not
  // just that a new object starts at zero.
  p = CQaPar7Cvt();
  seam.onModal([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Param7 Setting");
    for (int id : kFields) EXPECT_EQ(fieldText(d, id), "0") << "box " << id;
    EXPECT_TRUE(control<QWidget>(d, D::kIdCalculator)->isVisible());
    click(d, kOk);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  EXPECT_EQ(parametersOf(p), Seven{});
  EXPECT_STREQ(p.GetFilePN(), "");
}

TEST_F(Par7DlgTest, BoxesShowFifteenDigitsAndOkStoresWhatTheyShow) {
  // 1/3 to 15 significant digits (hand), 1e-20 with its three-digit exponent.
  CQaPar7Cvt p = withParameters({1.0 / 3, 2, 3, 1e-20, 0, 0, 0});
  seam.onModal([](QDialog& d) {
    EXPECT_EQ(fieldText(d, D::kIdDx), "0.333333333333333");
    EXPECT_EQ(fieldText(d, D::kIdRx), "1e-020");
    type(d, D::kIdRz, "2.5e-6");
    click(d, kOk);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  const Seven v = parametersOf(p);
  // OK stores the number read from the box, not the one the box was filled from, so 1.0 / 3 comes
  // back shortened to its 15 shown digits.
  EXPECT_EQ(v[0], 0.333333333333333);
  EXPECT_EQ(v[1], 2);
  EXPECT_EQ(v[3], 1e-20);
  EXPECT_EQ(v[5], 2.5e-6);
}

TEST_F(Par7DlgTest, OkRefusesToCloseOnTextThatIsNoNumber) {
  CQaPar7Cvt p = withParameters(kSample);
  seam.onModal([this](QDialog& d) {
    type(d, D::kIdScale, "abc");
    click(d, kOk);
    // The click returns with the dialog still open and one message recorded, so the same handler
    // can correct the text and press OK again.
    EXPECT_TRUE(d.isVisible()) << "OK closed the dialog on a non-number";
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text, "Enter a number.");
    type(d, D::kIdScale, "1e-6");
    click(d, kOk);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  EXPECT_EQ(parametersOf(p)[6], 1e-6);
}

TEST_F(Par7DlgTest, CancelAfterLoadingChangesNothing) {
  CQaPar7Cvt p = withParameters(kSample);
  seam.answerFile(std::string(kExamples) + "/beijing54-to-wgs84.par7.gcd");
  seam.onModal([](QDialog& d) {
    click(d, D::kIdLoad);
    EXPECT_EQ(fieldText(d, D::kIdDx), "-15.7962077511475");
    click(d, kCancel);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 0);
  // Exact comparison is right here: after Cancel nothing passes from the boxes to the object, so
  // no rounding can occur.
  EXPECT_EQ(parametersOf(p), kSample);
  EXPECT_STREQ(p.GetFilePN(), "");
}

TEST_F(Par7DlgTest, LoadingTheExampleFileAndOkStoresItsValuesAndPath) {
  CQaPar7Cvt p;
  const std::string path = std::string(kExamples) + "/beijing54-to-wgs84.par7.gcd";
  seam.answerFile(path);
  seam.onModal([](QDialog& d) {
    click(d, D::kIdLoad);
    click(d, kOk);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  CQaPar7Cvt file;
  ASSERT_EQ(file.Load4File(path.c_str()), 1);
  const Seven expected = parametersOf(file), got = parametersOf(p);
  // The values went through the text of the boxes. For Dx, about -15.796, 15 digits leave 13
  // decimals and an error of up to 5e-14, which the allowed 1.6e-13 covers.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(got[i], expected[i], std::abs(expected[i]) * 1e-14)
        << "parameter " << i << ": the box rounds to 15 significant digits";
  EXPECT_EQ(p.GetFilePN(), path);
}

TEST_F(Par7DlgTest, AFileWithOnlyACoordinateSystemLoadsAsZeros) {
  // The boxes start with non-zero values, so the zeros seen after loading prove that the file was
  // taken and replaced them.
  CQaPar7Cvt p = withParameters(kSample);
  seam.answerFile(std::string(kExamples) + "/beijing54-gk20.gcd");
  seam.onModal([](QDialog& d) {
    click(d, D::kIdLoad);
    for (int id : kFields) EXPECT_EQ(fieldText(d, id), "0") << "box " << id;
    click(d, kCancel);
  });
  p.Set_Cvt_Par_ByGUI();
  EXPECT_TRUE(seam.messages.empty());
}

TEST_F(Par7DlgTest, AFileThatIsNoIniTextIsRefusedButItsPathIsKept) {
  const std::string bad = dir.file("binary.gcd");
  writeFile(bad, "not an ini file\n");
  CQaPar7Cvt p = withParameters(kSample);
  // Answers are used in order: Load receives the bad file, and Save is then cancelled.
  seam.answerFile(bad);
  seam.answerFile(std::nullopt);
  seam.onModal([this](QDialog& d) {
    // Typed before loading, so that a load which cleared or refilled the boxes before refusing the
    // file would be noticed.
    type(d, D::kIdDy, "7");
    click(d, D::kIdLoad);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].caption, "Error");
    EXPECT_EQ(seam.messages[0].text, "Invalidate GCD file.\n\n不是有效的GCD文件格式。");
    EXPECT_EQ(seam.messages[0].owner, &d);
    EXPECT_EQ(fieldText(d, D::kIdDy), "7") << "the boxes keep what was typed";
    click(d, D::kIdSave);  // cancelled: only the offered path is looked at
    click(d, kOk);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  ASSERT_EQ(seam.fileRequests.size(), 2u);
  // The refused file still became the dialog's current path: Save proposes its name and folder,
  // and OK passes it on to the object.
  EXPECT_EQ(seam.fileRequests[1].proposedName, "binary.gcd");
  EXPECT_EQ(seam.fileRequests[1].initialFolder, dir.path());
  EXPECT_EQ(p.GetFilePN(), bad);
  EXPECT_EQ(parametersOf(p)[1], 7);
}

// "Load From File.." takes what the file loader takes: INI text whose first
// non-blank character opens a section.
TEST_F(Par7DlgTest, LoadTakesTheFilesThatTheLoaderReads) {
  // The fourth text holds a valid section but has a key before it, which is enough for refusal.
  // Blank or empty text has no section to find and is refused too.
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"\n  [Param7Inf]\nDx=5\n", true},
      {"\t\r\n[Param7Inf]\r\nDx=5\r\n", true},
      {"[Param7Inf]\nDx=5\n", true},
      {"Dx=5\n[Param7Inf]\nDx=5\n", false},
      {"  \n\t\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const std::string file = dir.file("lead.gcd");
    writeFile(file, c.text);
    CQaPar7Cvt loader;
    // The loader is held to the same table as the dialog, so the two cannot drift apart. Success
    // alone is not enough; Dx must also have been read as 5.
    EXPECT_EQ(loader.Load4File(file.c_str()) == 1 && parametersOf(loader)[0] == 5, c.taken)
        << "the loader on \"" << c.text << '"';
    // One seam serves all cases, so messages of an earlier case must go before this one's are
    // counted.
    seam.messages.clear();
    CQaPar7Cvt p;
    seam.answerFile(file);
    seam.onModal([&](QDialog& d) {
      click(d, D::kIdLoad);
      EXPECT_EQ(fieldText(d, D::kIdDx), c.taken ? "5" : "0") << '"' << c.text << '"';
      click(d, kCancel);
    });
    p.Set_Cvt_Par_ByGUI();
    EXPECT_EQ(seam.messages.size(), c.taken ? 0u : 1u) << '"' << c.text << '"';
  }
}

TEST_F(Par7DlgTest, ChoosersOfferTheObjectsPathWithTheGcdFilter) {
  const std::string stored = dir.file("stored.gcd");
  CQaPar7Cvt p;
  // The first dialog exists only to give the object a path: saving sets it in the dialog and OK
  // stores it. The second dialog must then offer that path.
  seam.answerFile(stored);
  seam.onModal([](QDialog& d) {
    click(d, D::kIdSave);
    click(d, kOk);
  });
  ASSERT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  ASSERT_EQ(p.GetFilePN(), stored);
  seam.answerFile(std::nullopt);
  seam.onModal([](QDialog& d) {
    click(d, D::kIdLoad);
    click(d, kCancel);
  });
  p.Set_Cvt_Par_ByGUI();
  ASSERT_EQ(seam.fileRequests.size(), 2u);
  // Request 0 is the save from the first dialog; request 1 is the load from the second.
  const auto& open = seam.fileRequests[1];
  EXPECT_EQ(open.mode, qageocvt::ui::FileChooserMode::open);
  EXPECT_EQ(open.proposedName, "stored.gcd");
  EXPECT_EQ(open.initialFolder, dir.path());
  EXPECT_EQ(open.defaultExtension, "gcd");
  // The filter is a chain of labels and patterns separated by bars, with two bars at the end.
  EXPECT_EQ(open.filter, "Gcd File(*.gcd)|*.gcd|All File(*.*)|*.*||");
  EXPECT_EQ(seam.fileRequests[0].mode, qageocvt::ui::FileChooserMode::save);
}

TEST_F(Par7DlgTest, SaveTakesTheBoxesInExchangeOrderAndWritesEvenWhenCancelled) {
  // Dx, Dy, Dz, Scale, Ry, Rx, Rz: a non-number in Scale leaves Ry, Rx and Rz at
  // their old values, while Dx, Dy and Dz are saved as typed.
  const std::string path = dir.file("saved.gcd");
  CQaPar7Cvt p = withParameters(kSample);
  seam.answerFile(path);
  seam.onModal([](QDialog& d) {
    // Dx is taken as 1, then "x" in Scale stops the exchange with a message. The 2 typed for Ry is
    // not reached, so the file gets the old 4.3e-6.
    type(d, D::kIdDx, "1");
    type(d, D::kIdScale, "x");
    type(d, D::kIdRy, "2");
    click(d, D::kIdSave);
    click(d, kCancel);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 0);
  // The single message reports the bad box but does not stop the save: the file is read back
  // below.
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].text, "Enter a number.");
  CQaPar7Cvt saved;
  ASSERT_EQ(saved.Load4File(path.c_str()), 1);
  const Seven v = parametersOf(saved);
  EXPECT_EQ(v[0], 1);
  // Compared with a small tolerance because this value was written to the file as text and read
  // back.
  EXPECT_DOUBLE_EQ(v[1], kSample[1]);
  EXPECT_DOUBLE_EQ(v[4], kSample[4]) << "Ry comes after Scale";
  EXPECT_DOUBLE_EQ(v[6], kSample[6]);
  // Save writes what the dialog holds; the caller's object changes only through OK.
  EXPECT_EQ(parametersOf(p), kSample);
}

TEST_F(Par7DlgTest, ASaveThatCannotWriteSaysSo) {
  CQaPar7Cvt p = withParameters(kSample);
  // The folder does not exist, so the file cannot be created.
  seam.answerFile(dir.file("no-such-folder/p.gcd"));
  seam.onModal([this](QDialog& d) {
    click(d, D::kIdSave);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].caption, "Error");
    EXPECT_EQ(seam.messages[0].text, qageocvt::ui::kSaveFailedText);
    EXPECT_EQ(fieldText(d, D::kIdDx), "-15.8");
    click(d, kOk);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  // Exact equality holds although the values passed through the boxes, because the sample numbers
  // have few enough digits to survive as text.
  EXPECT_EQ(parametersOf(p), kSample);
}

TEST_F(Par7DlgTest, CalculatorClosedWithOkWithoutCalculatingBringsTheIdentity) {
  CQaPar7Cvt p = withParameters(kSample);
  seam.onModal([](QDialog& d) {
    // The calculator opens inside this click and is served by the handler registered second. The
    // click returns once it has closed, so the next line already sees its effect on the boxes.
    click(d, D::kIdCalculator);
    for (int id : kFields) EXPECT_EQ(fieldText(d, id), "0") << "box " << id;
    click(d, kOk);
  });
  seam.onModal([](QDialog& calculator) {
    // The object name of a dialog is its id, which proves that this handler runs on the calculator
    // and not on the setting dialog.
    EXPECT_EQ(calculator.objectName(), QString::number(S::kIdd));
    click(calculator, kOk);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  EXPECT_EQ(parametersOf(p), Seven{});
}

TEST_F(Par7DlgTest, CalculatorEndedByEscapeChangesNothing) {
  CQaPar7Cvt p = withParameters(kSample);
  seam.onModal([](QDialog& d) {
    click(d, D::kIdCalculator);
    // Escape must leave the boxes alone, unlike OK, which in the test above replaced them with
    // zeros even though nothing was calculated.
    EXPECT_EQ(fieldText(d, D::kIdDx), "-15.8");
    click(d, kOk);
  });
  seam.onModal([](QDialog& calculator) {
    EXPECT_EQ(calculator.findChild<QWidget*>(QString::number(kCancel)), nullptr)
        << "the calculator has no Cancel button";
    QTest::keyClick(&calculator, Qt::Key_Escape);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 1);
  EXPECT_EQ(parametersOf(p), kSample);
}

TEST_F(Par7DlgTest, CalculatorStartsAfreshEveryTime) {
  CQaPar7Cvt p;
  seam.onModal([](QDialog& d) {
    click(d, D::kIdCalculator);
    // The second click opens the calculator again from the same setting dialog, so anything kept
    // between two openings would show in the third handler.
    click(d, D::kIdCalculator);
    click(d, kCancel);
  });
  seam.onModal([](QDialog& calculator) {
    // Leaves two traces, an added row and a toggled Plan Only box. The next opening must show
    // neither: an empty list and Plan Only checked again.
    click(calculator, S::kIdAppend);
    click(calculator, S::kIdPlanOnly);
    QTest::keyClick(&calculator, Qt::Key_Escape);
  });
  seam.onModal([](QDialog& calculator) {
    auto* list = control<QTreeWidget>(calculator, S::kIdList);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_TRUE(checked(calculator, S::kIdPlanOnly));
    QTest::keyClick(&calculator, Qt::Key_Escape);
  });
  EXPECT_EQ(p.Set_Cvt_Par_ByGUI(), 0);
}

}  // namespace
