// Every dialog in both user interface languages: captions, control texts and list
// entries; the bilingual message texts are the same in both.
#include <QComboBox>

#include <gtest/gtest.h>

#include <qageocvt/QaGeoCvt.h>

#include "ScriptedSeam.h"
#include "UiTestSupport.h"
#include "support/TempDir.h"
#include "ui/EllipseTypeDlg.h"
#include "ui/SolveZoneDlg.h"

using namespace qageocvt::test;
using D = qageocvt::ui::CEllipseTypeDlg;
using Z = qageocvt::ui::CSolveZoneDlg;

namespace {

// One row of expected texts per language. The arrays follow the order of the combo box entries, so
// an index here is the index in the box.
struct Texts {
  const char* locale;
  const char* caption;
  const char* wgs84;
  const char* beijing54;
  const char* custom;
  const char* load;
  const char* save;
  const char* ok;
  const char* zoneButton;
  std::array<const char*, 6> projections;
  std::array<const char*, 2> hemispheres;
  const char* zoneCaption;
  const char* zoneMode;
  const char* threeDegree;
  const char* zoneOk;
  std::array<const char*, 3> units;
};

// Texts are compared whole, so the trailing blanks in "Zone To Meridian " and "Lambert " and the &
// in "&OK" count.
const Texts kLanguages[] = {
    {"en_US.UTF-8",
     "Coordinate System Setting ...",
     "WGS84",
     "Beijing54",
     "Custom",
     "Load From File..",
     "Save To File..",
     "&OK",
     "Zone To Meridian ",
     {"Geodetic(Lon,Lat)", "TransverseMercator", "Gauss Kruger", "UTM", "Lambert ",
      "Geodetic(CentrXYZ)"},
     {"South", "North"},
     "Calculate Projection Zone Central-Lon.",
     "Calculate with Zone Mode",
     "three degree",
     "OK",
     {"Degrees", "Radians", "DD:MM:SS"}},
    {"zh_CN.UTF-8",
     "椭球坐标系统设置 ...",
     "WGS84",
     "北京54",
     "自定义",
     "从文件读入..",
     "保存到文件..",
     "确定",
     "中央经度计算",
     {"经度,纬度", "TM投影", "高斯投影", "UTM投影", "兰波特等角投影", "地心直角坐标"},
     {"南半球", "北半球"},
     "中央经度计算...",
     "以带号形式计算",
     "3度分带",
     "确定",
     {"度", "弧度", "度分妙"}},
};

// Goes through QAbstractButton so that one helper serves every kind of button. toStdString gives
// UTF-8, which is what the Chinese texts are compared in.
std::string text(const QDialog& d, int id) {
  return control<QAbstractButton>(d, id)->text().toStdString();
}

TEST(Bilingual, EveryDialogInBothLanguages) {
  TempDir dir;
  // Keeps the test away from the user's own configuration directory. Declared after dir, so the
  // directory outlives the setting.
  ScopedEnv config("XDG_CONFIG_HOME", dir.path().c_str());
  for (const Texts& t : kLanguages) {
    ScopedEnv language("LANGUAGE", t.locale);
    ScriptedSeam seam;
    CQaGeoCvt cvt;
    cvt.Set_Cvt_Par(1, 2, 0, 0, 0, 0, 500000, 0, 1, 0, nullptr);
    // Names a file that does not exist, so the click on the load button further down must end in
    // the error message.
    seam.answerFile(dir.file("not-there.gcd"));
    // Only registered here. The checks run later, inside Set_Cvt_Par_ByGUI, once the dialog is
    // open.
    seam.onModal([&](QDialog& d) {
      EXPECT_EQ(d.windowTitle().toStdString(), t.caption) << t.locale;
      EXPECT_EQ(text(d, 1011), t.wgs84) << t.locale;
      EXPECT_EQ(text(d, 1012), t.beijing54) << t.locale;
      EXPECT_EQ(text(d, 1000), t.custom) << t.locale;
      EXPECT_EQ(text(d, D::kIdLoad), t.load) << t.locale;
      EXPECT_EQ(text(d, D::kIdSave), t.save) << t.locale;
      EXPECT_EQ(text(d, 1), t.ok) << t.locale;
      EXPECT_EQ(text(d, D::kIdZoneToMeridian), t.zoneButton) << t.locale;
      auto* projections = control<QComboBox>(d, D::kIdProjection);
      ASSERT_EQ(projections->count(), 6);
      for (int i = 0; i < 6; ++i)
        EXPECT_EQ(projections->itemText(i).toStdString(), t.projections[i]) << t.locale << " " << i;
      auto* hemispheres = control<QComboBox>(d, D::kIdHemisphere);
      ASSERT_EQ(hemispheres->count(), 2);
      for (int i = 0; i < 2; ++i)
        EXPECT_EQ(hemispheres->itemText(i).toStdString(), t.hemispheres[i]) << t.locale << " " << i;

      // Has to be registered before the click that opens the zone dialog, because that click does
      // not return until the dialog is closed; the handler closes it with button 2.
      seam.onModal([&](QDialog& zone) {
        EXPECT_EQ(zone.windowTitle().toStdString(), t.zoneCaption) << t.locale;
        EXPECT_EQ(text(zone, Z::kIdZoneMode), t.zoneMode) << t.locale;
        EXPECT_EQ(text(zone, Z::kIdThreeDegree), t.threeDegree) << t.locale;
        EXPECT_EQ(text(zone, 1), t.zoneOk) << t.locale;
        auto* units = control<QComboBox>(zone, Z::kIdUnit);
        for (int i = 0; i < 3; ++i)
          EXPECT_EQ(units->itemText(i).toStdString(), t.units[i]) << t.locale << " " << i;
        click(zone, 2);
      });
      click(d, D::kIdZoneToMeridian);

      click(d, D::kIdLoad);
      ASSERT_EQ(seam.messages.size(), 1u);
      EXPECT_EQ(seam.messages[0].text, "Invalidate GCD file.\n\n不是有效的GCD文件格式。")
          << "the same bilingual text in " << t.locale;
      click(d, 2);
    });
    // Opens the dialog and so runs all the checks above. The handler leaves through button 2
    // instead of OK, which is button 1, hence the result 0.
    EXPECT_EQ(cvt.Set_Cvt_Par_ByGUI(), 0);
    for (const std::string& problem : seam.problems()) ADD_FAILURE() << t.locale << ": " << problem;
  }
}

}  // namespace
