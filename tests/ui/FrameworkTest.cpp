// The shared pieces of the dialogs: language choice, string table, private
// profile, file choosers and message boxes.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "platform/IniDocument.h"
#include "support/TempDir.h"
#include "ui/FileChooser.h"
#include "ui/MessageBoxes.h"
#include "ui/PrivateProfile.h"
#include "ui/QtDialogSeam.h"
#include "ui/StringTable.h"
#include "ui/UiLanguage.h"

using namespace qageocvt::ui;
using qageocvt::test::ScopedEnv;
using qageocvt::test::ScriptedSeam;
using qageocvt::test::TempDir;

namespace {

// The match needs a whole locale part and looks at the first entry only. "zh_CNX" fails because
// more letters follow "zh_CN", while a dot or a colon may follow it. "en_US:zh_CN" is English
// although Chinese stands second in the list, and plain "zh" is not enough without a territory or
// script.
TEST(UiLanguage, SimplifiedChineseOnlyForItsLocales) {
  const struct {
    const char* locale;
    UiLanguage language;
  } cases[] = {
      {"zh_CN", UiLanguage::simplifiedChinese},
      {"zh_CN.UTF-8", UiLanguage::simplifiedChinese},
      {"zh_CN.GB2312", UiLanguage::simplifiedChinese},
      {"zh_SG.UTF-8", UiLanguage::simplifiedChinese},
      {"zh_Hans", UiLanguage::simplifiedChinese},
      {"zh_Hans_CN.UTF-8", UiLanguage::simplifiedChinese},
      {"zh_CN:en_US", UiLanguage::simplifiedChinese},
      {"en_US:zh_CN", UiLanguage::english},
      {"zh_TW.UTF-8", UiLanguage::english},
      {"zh_HK", UiLanguage::english},
      {"zh_CNX", UiLanguage::english},
      {"zh", UiLanguage::english},
      {"de_DE.UTF-8", UiLanguage::english},
      {"C", UiLanguage::english},
  };
  for (const auto& c : cases) EXPECT_EQ(uiLanguageOf(c.locale), c.language) << c.locale;
}

// The order checked is LANGUAGE, then LC_ALL, LC_MESSAGES and LANG. Each block sets every variable
// that could decide before the one under test, so the result does not depend on the environment
// the tests run in.
TEST(UiLanguage, FirstSetVariableDecides) {
  {
    // LC_ALL is empty here, not absent. It must count as not set: if it decided, the result would
    // be English and LC_MESSAGES would never be read.
    ScopedEnv language("LANGUAGE", nullptr), all("LC_ALL", ""),
        messages("LC_MESSAGES", "zh_CN.UTF-8"), lang("LANG", "en_US.UTF-8");
    EXPECT_EQ(uiLanguageFromEnvironment(), UiLanguage::simplifiedChinese)
        << "LC_MESSAGES before LANG";
  }
  {
    // LC_MESSAGES and LANG are left as they are, since a variable that comes earlier has already
    // decided.
    ScopedEnv language("LANGUAGE", "en_GB"), all("LC_ALL", "zh_CN.UTF-8");
    EXPECT_EQ(uiLanguageFromEnvironment(), UiLanguage::english) << "LANGUAGE first";
  }
  {
    ScopedEnv language("LANGUAGE", nullptr), all("LC_ALL", nullptr),
        messages("LC_MESSAGES", nullptr), lang("LANG", nullptr);
    EXPECT_EQ(uiLanguageFromEnvironment(), UiLanguage::english) << "nothing set";
  }
}

// English needs no translation to be installed, Chinese lasts only as long as a TranslationScope
// lives. The same numbers are therefore looked up outside the scope and inside it, and one of them
// again after it has ended.
TEST(StringTable, BothLanguages) {
  const struct {
    int id;
    const char* english;
    const char* chinese;
  } table[] = {
      {61219, "Gauss Kruger", "高斯投影"},
      {61220, "TransverseMercator", "TM投影"},
      {61221, "Geodetic(Lon,Lat)", "经度,纬度"},
      {61222, "UTM", "UTM投影"},
      {61223, "South", "南半球"},
      {61224, "North", "北半球"},
      {61232, "Geodetic(CentrXYZ)", "地心直角坐标"},
      {61233, "Lambert ", "兰波特等角投影"},
      {61234, "GrdX (WGS84 Lon)", "投影坐标X (WGS84经度)"},
      {61235, "GrdY (WGS84 Lat)", "投影坐标Y (WGS84纬度)"},
      {61236, "GrdZ (WGS84 Z)", "大地高Z (WGS84高)"},
      {61237, "AltZ (Loc Z)", "正常高Z (目标坐标系高)"},
      {61238, "ResZ", "残差"},
  };
  // The comparison is exact, so the trailing space of "Lambert " belongs to the text and must
  // survive edits of the table.
  for (const auto& row : table)
    EXPECT_EQ(loadString(row.id).toStdString(), row.english) << "id " << row.id;
  {
    TranslationScope chinese(UiLanguage::simplifiedChinese);
    ASSERT_TRUE(chinese.loaded());
    for (const auto& row : table)
      EXPECT_EQ(loadString(row.id).toStdString(), row.chinese) << "id " << row.id;
  }
  EXPECT_EQ(loadString(61224).toStdString(), "North") << "the translation is removed again";
  // 61225 lies in the gap between 61224 and 61232. An unknown number gives an empty string, not an
  // error.
  EXPECT_TRUE(loadString(61225).isEmpty()) << "a number the table does not hold";
}

// Only the path is computed here, so the folders named need not exist.
TEST(PrivateProfile, LivesUnderXdgConfigHomeElseHomeConfig) {
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/some/where"), home("HOME", "/home/u");
    EXPECT_EQ(PrivateProfile::path(), "/some/where/QaGeoCvt64.INI");
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr), home("HOME", "/home/u");
    EXPECT_EQ(PrivateProfile::path(), "/home/u/.config/QaGeoCvt64.INI");
  }
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/dir"), home("HOME", "/home/u");
    EXPECT_EQ(PrivateProfile::path(), "/home/u/.config/QaGeoCvt64.INI") << "relative is ignored";
  }
}

// Neither "a" nor "b" exists before the first write, which has to create both levels. The later
// writes then work on a file that also holds lines of other origin.
TEST(PrivateProfile, WritesCreateFoldersAndKeepOtherLines) {
  TempDir dir;
  const std::string folder = dir.file("a/b");
  ScopedEnv xdg("XDG_CONFIG_HOME", folder.c_str());
  ASSERT_TRUE(PrivateProfile::writeString("EplsTypeDlg", "Longitude", "117.000000000"));
  // The old content is read completely before writeFile is called, so putting text in front of it
  // loses nothing. Afterwards the dialog's section is no longer the first one, and the next writes
  // must find it behind [Other].
  qageocvt::test::writeFile(
      folder + "/QaGeoCvt64.INI",
      "; kept\r\n[Other]\r\nx=1\r\n" + qageocvt::test::readFile(folder + "/QaGeoCvt64.INI"));
  ASSERT_TRUE(PrivateProfile::writeInt("EplsTypeDlg", "ProjType", 2));
  // Longitude already exists with 117, so this write has to replace it. If a second Longitude line
  // were added behind the old one, the read below could still give 117.
  ASSERT_TRUE(PrivateProfile::writeString("EplsTypeDlg", "Longitude", "120.000000000"));
  const std::string text = qageocvt::test::readFile(folder + "/QaGeoCvt64.INI");
  // The foreign lines are searched as one block with their CR LF endings, so a changed line end or
  // a changed order fails as well.
  EXPECT_NE(text.find("; kept\r\n[Other]\r\nx=1\r\n"), std::string::npos) << text;
  EXPECT_EQ(PrivateProfile::getString("EplsTypeDlg", "Longitude"), "120.000000000");
  EXPECT_EQ(PrivateProfile::getString("EplsTypeDlg", "ProjType"), "2");
}

// One path with the two parts expected from it; the last member is only printed when a check
// fails.
struct SplitCase {
  const char* path;
  const char* proposedName;
  const char* initialFolder;
  const char* why;
};

// The separator itself belongs to neither part: "/data/" gives the folder "/data" and an empty
// name. Without a separator the name stays empty and the whole text becomes the folder, as
// "utm50.gcd" shows.
const SplitCase kSplitCases[] = {
    {"/data/sys/utm50.gcd", "utm50.gcd", "/data/sys", "slash"},
    {"C:\\data\\utm50.gcd", "utm50.gcd", "C:\\data", "backslash"},
    {"/a\\b/c.gcd", "c.gcd", "/a\\b", "the last of either separator"},
    {"utm50.gcd", "", "utm50.gcd",
     "rule: without a separator the whole text is the initial folder"},
    {"", "", "", "rule: an empty path leaves the platform's default folder"},
    {"/data/", "", "/data", "ends with a separator"},
};

TEST(FileChooser, SplitsThePathAtTheLastSeparator) {
  for (const SplitCase& c : kSplitCases) {
    const FileChooserRequest request = prepareFileChooser(c.path);
    EXPECT_EQ(request.proposedName, c.proposedName) << c.path << " (" << c.why << ")";
    EXPECT_EQ(request.initialFolder, c.initialFolder) << c.path << " (" << c.why << ")";
  }
}

// The folder has 1 + 249 = 250 characters and "/name.gcd" adds 9, making 259. Cut at 255, five
// remain after the folder, "/name", so the extension is lost before the path is split.
TEST(FileChooser, UsesAtMost255BytesOfThePath) {
  const std::string folder = "/" + std::string(249, 'd');
  const FileChooserRequest request = prepareFileChooser(folder + "/name.gcd");
  EXPECT_EQ(request.initialFolder, folder);
  EXPECT_EQ(request.proposedName, "name") << "the buffer holds 255 characters";
}

// Each answer is queued before the call that uses it, and an answer of nullopt stands for Cancel.
// The path is both input and output: it proposes folder and name, and is replaced on confirmation
// only.
TEST(FileChooser, ConfirmReplacesThePathCancelKeepsIt) {
  ScriptedSeam seam;
  std::string path = "/old/dir/sys.gcd";
  seam.answerFile(std::nullopt);
  EXPECT_FALSE(
      chooseParameterFile(nullptr, FileChooserMode::open, "Load", kGcdExtension, kGcdFilter, path));
  EXPECT_EQ(path, "/old/dir/sys.gcd");
  seam.answerFile("/new/other.gcd");
  EXPECT_TRUE(
      chooseParameterFile(nullptr, FileChooserMode::save, "Save", kGcdExtension, kGcdFilter, path));
  EXPECT_EQ(path, "/new/other.gcd");
  // The cancelled chooser is recorded too, so the save request is the second one. Its folder and
  // name come from the old path, which shows that the cancel left it usable.
  ASSERT_EQ(seam.fileRequests.size(), 2u);
  const FileChooserRequest& saved = seam.fileRequests[1];
  EXPECT_EQ(saved.mode, FileChooserMode::save);
  EXPECT_EQ(saved.filter, "Gcd File(*.gcd)|*.gcd|All File(*.*)|*.*||");
  EXPECT_EQ(saved.defaultExtension, "gcd");
  EXPECT_EQ(saved.proposedName, "sys.gcd");
  EXPECT_EQ(saved.initialFolder, "/old/dir");
  EXPECT_TRUE(saved.hideReadOnly);
  EXPECT_TRUE(saved.confirmOverwrite);
  EXPECT_TRUE(seam.problems().empty());
}

// The limit applies to the chosen path as well. 1 + 255 = 256 bytes are refused with one warning
// and the old path stays; 1 + 254 = 255 bytes are accepted.
TEST(FileChooser, RefusesAChosenPathThatDoesNotFit) {
  ScriptedSeam seam;
  std::string path = "/old.gcd";
  seam.answerFile("/" + std::string(255, 'x'));
  EXPECT_FALSE(
      chooseParameterFile(nullptr, FileChooserMode::open, "Load", kGcdExtension, kGcdFilter, path));
  EXPECT_EQ(path, "/old.gcd");
  ASSERT_EQ(seam.messages.size(), 1u);
  EXPECT_EQ(seam.messages[0].caption, "QaGeoCvt64");
  EXPECT_EQ(seam.messages[0].icon, MessageIcon::warning);
  seam.answerFile("/" + std::string(254, 'x'));
  EXPECT_TRUE(
      chooseParameterFile(nullptr, FileChooserMode::open, "Load", kGcdExtension, kGcdFilter, path))
      << "255 bytes fit";
}

// The input holds pairs of label and pattern split by "|" and closed by "||". In the Qt form ";;"
// separates the pairs and spaces replace the semicolons between patterns. "*.*" becomes "*", which
// also matches names without a dot.
TEST(FileChooser, FilterInQtForm) {
  EXPECT_EQ(qtNameFilters("Gcd File(*.gcd)|*.gcd|All File(*.*)|*.*||"),
            "Gcd File(*.gcd) (*.gcd);;All File(*.*) (*)");
  EXPECT_EQ(qtNameFilters("Text(*.txt;*.dat)|*.txt;*.dat||"), "Text(*.txt;*.dat) (*.txt *.dat)");
}

// The two boxes differ in caption and icon, and both pass their text on unchanged, down to the
// trailing space of "Input error! ".
TEST(MessageBoxes, ErrorBoxAndApplicationBox) {
  ScriptedSeam seam;
  showErrorBox(nullptr, kInvalidGcdFileText);
  showAppMessage(nullptr, "Input error! ");
  ASSERT_EQ(seam.messages.size(), 2u);
  EXPECT_EQ(seam.messages[0].caption, "Error");
  EXPECT_EQ(seam.messages[0].text, "Invalidate GCD file.\n\n不是有效的GCD文件格式。");
  EXPECT_EQ(seam.messages[0].icon, MessageIcon::none);
  EXPECT_EQ(seam.messages[1].caption, "QaGeoCvt64");
  EXPECT_EQ(seam.messages[1].text, "Input error! ");
  EXPECT_EQ(seam.messages[1].icon, MessageIcon::warning);
}

}  // namespace
