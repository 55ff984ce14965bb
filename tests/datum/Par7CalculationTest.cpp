#include "datum/Par7Calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "geocvt/GeoConstants.h"
#include "platform/WinFormat.h"
#include "support/CapturedDiagnostics.h"
#include "support/ParameterSets.h"

using namespace qageocvt;
using test::CapturedDiagnostics;

using qageocvt::test::Par7;
using qageocvt::test::parametersOf;

namespace {

Par7PointRow row(const std::string& id, double sx, double sy, double sz, double dx, double dy,
                 double dz) {
  Par7PointRow r;
  const double v[6] = {sx, sy, sz, dx, dy, dz};
  r.cells[kColId] = id;
  for (std::size_t i = 0; i < 6; ++i) r.cells[kColSrcX + i] = formatFixed(v[i], 10);
  return r;
}

double cell(const Par7PointRow& r, Par7Column c) {
  return std::atof(r.cells[c].c_str());
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const double kLonLatH[10][3] = {{116.00, 39.50, 50},  {116.50, 39.50, 120}, {116.00, 40.00, 300},
                                {116.50, 40.00, 900}, {116.25, 39.75, 60},  {116.10, 39.80, 75},
                                {116.40, 39.60, 410}, {116.33, 39.91, 44},  {116.05, 39.66, 210},
                                {116.47, 39.83, 630}};

// The WGS84 -> Beijing54 geocentric parameters used to make the points (the
// reverse of a Beijing54 -> WGS84 set of typical magnitude).
constexpr Par7 kWgs84ToBeijing54{{12.6, 135.4, 65.2, -1.5e-5, 2.1e-5, -3.4e-5, -4.2e-6}};

class Beijing54ToWgs84Utm : public ::testing::Test {
 protected:
  Beijing54ToWgs84Utm() {
    gk.Set_Cvt_Par(1, 2, 0, 0, 0, 117 * kDegToRad, 500000, 0, 1, 0, "");
    utm.Set_Cvt_Par(0, 3, 0, 0, 0, 117 * kDegToRad, 500000, 0, 0.9996, 0, "");
    const CQaGeoCvt wgs84;
    CQaPar7Cvt toBeijing54;
    const double* p = kWgs84ToBeijing54.v;
    toBeijing54.Set_Cvt_Par(p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
    for (int i = 0; i < 10; ++i) {
      const double L = kLonLatH[i][0] * kDegToRad, B = kLonLatH[i][1] * kDegToRad;
      const double H = kLonLatH[i][2];
      double dx = 0, dy = 0, dz = 0, X = 0, Y = 0, Z = 0, x = 0, y = 0, z = 0;
      utm.Cvt_LBH2Prj(L, B, H, &dx, &dy, &dz);
      wgs84.Cvt_LBH2CXYZ(L, B, H, &X, &Y, &Z);
      toBeijing54.Cvt_LCXYZ2WCXYZ(X, Y, Z, &x, &y, &z);
      double L54 = 0, B54 = 0, H54 = 0;
      gk.Cvt_CXYZ2LBH(x, y, z, &L54, &B54, &H54);
      double sx = 0, sy = 0, sz = 0;
      gk.Cvt_LBH2Prj(L54, B54, H54, &sx, &sy, &sz);
      rows.push_back(row("G" + std::to_string(i), sx, sy, H54, dx, dy, H));
    }
  }
  CQaGeoCvt gk, utm;
  std::vector<Par7PointRow> rows;
};

TEST_F(Beijing54ToWgs84Utm, RecoversTheParametersAndTheirDirection) {
  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  const Par7Calculation result = calculatePar7(rows, gk, utm, {false, false}, &par7);
  ASSERT_EQ(result.status, Par7Calculation::Status::solved);
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(result.controlRows.size(), 10u);
  const Par7 got = parametersOf(par7);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-3) << "shift " << i;
  for (int i = 3; i < 7; ++i) EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-10) << "value " << i;
  // Cvt_WCXYZ2LCXYZ goes source -> destination; the reverse being first order,
  // the residuals are of the order of rotation x shift (a few mm).
  for (const Par7PointRow& r : rows) {
    EXPECT_LT(std::fabs(cell(r, kColResX)), 0.01) << r.cells[kColId] << " " << r.cells[kColResX];
    EXPECT_LT(std::fabs(cell(r, kColResY)), 0.01) << r.cells[kColId] << " " << r.cells[kColResY];
    EXPECT_LT(std::fabs(cell(r, kColResZ)), 0.01) << r.cells[kColId] << " " << r.cells[kColResZ];
    const std::string& text = r.cells[kColResX];
    EXPECT_EQ(text.size() - text.find('.') - 1, 9u) << "\"%.9lf\": " << text;
  }
  const std::string& text = diagnostics.text();
  const std::size_t solverListing = text.find("\n====Cal Par7 Res====\n");
  const std::size_t report = text.find("\n======Project Cvt By Par7======\n");
  ASSERT_NE(solverListing, std::string::npos) << text;
  ASSERT_NE(report, std::string::npos) << text;
  EXPECT_LT(solverListing, report);
  EXPECT_EQ(count(text, "rx= "), 10u);
  EXPECT_EQ(count(text, "dx="), 10u);
  EXPECT_EQ(count(text.substr(report), "  \tdy="), 10u);
}

TEST_F(Beijing54ToWgs84Utm, DetectionDropsAHundredMetreErrorInSourceX) {
  rows[6].cells[kColSrcX] = formatFixed(cell(rows[6], kColSrcX) + 100, 10);
  std::vector<Par7PointRow> undetected = rows;

  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  const Par7Calculation result = calculatePar7(rows, gk, utm, {true, false}, &par7);
  ASSERT_EQ(result.status, Par7Calculation::Status::solved);
  ASSERT_EQ(result.rejected.size(), 10u);
  EXPECT_TRUE(result.rejected[6]);
  const Par7 got = parametersOf(par7);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.v[i], kWgs84ToBeijing54.v[i], 1e-3) << "shift " << i;
  // The computed destination x moves with the source x (UTM scale 0.9996).
  EXPECT_NEAR(cell(rows[6], kColResX), 100 * 0.9996, 0.05) << "the bad row shows its error";
  EXPECT_LT(std::fabs(cell(rows[0], kColResX)), 0.01);

  CQaPar7Cvt spread;
  calculatePar7(undetected, gk, utm, {false, false}, &spread);
  EXPECT_GT(std::fabs(parametersOf(spread).v[0] - kWgs84ToBeijing54.v[0]), 0.01)
      << "without detection the error spreads into the parameters";
  double others = 0;
  for (std::size_t r = 0; r < undetected.size(); ++r)
    if (r != 6) others = std::max(others, std::fabs(cell(undetected[r], kColResX)));
  EXPECT_GT(others, 1.0) << "and into the residuals of the other rows";
}

TEST_F(Beijing54ToWgs84Utm, RowWithoutDestinationShowsItsComputedPosition) {
  Par7PointRow lonely = rows[4];
  lonely.cells[kColId] = "NEW";
  const double expectedX = cell(lonely, kColDesX), expectedY = cell(lonely, kColDesY);
  lonely.cells[kColDesX] = lonely.cells[kColDesY] = lonely.cells[kColDesZ] = "";
  rows.push_back(lonely);
  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  const Par7Calculation result = calculatePar7(rows, gk, utm, {false, true}, &par7);
  ASSERT_EQ(result.status, Par7Calculation::Status::solved);
  EXPECT_EQ(result.controlRows.size(), 10u) << "the incomplete row takes no part";
  EXPECT_NEAR(cell(rows.back(), kColResX), expectedX, 0.01);
  EXPECT_NEAR(cell(rows.back(), kColResY), expectedY, 0.01);
  EXPECT_EQ(rows.back().cells[kColDesX], "") << "point cells are never changed";
}

TEST(Par7Calculation, IdenticalDefaultSystemsGiveTheIdentity) {
  std::vector<Par7PointRow> rows;
  for (const auto& p : kLonLatH) rows.push_back(row("P", p[0], p[1], p[2], p[0], p[1], p[2]));
  const CQaGeoCvt wgs84;
  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  ASSERT_EQ(calculatePar7(rows, wgs84, wgs84, {false, false}, &par7).status,
            Par7Calculation::Status::solved);
  const Par7 got = parametersOf(par7);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.v[i], 0, 1e-3) << "shift " << i;
  for (int i = 3; i < 7; ++i) EXPECT_NEAR(got.v[i], 0, 1e-10) << "value " << i;
  for (const Par7PointRow& r : rows) {
    EXPECT_NEAR(cell(r, kColResX), 0, 1e-8) << "degrees";
    EXPECT_NEAR(cell(r, kColResY), 0, 1e-8) << "degrees";
    EXPECT_NEAR(cell(r, kColResZ), 0, 1e-3) << "metres";
  }
}

TEST(Par7Calculation, PlanOnlyUsesTheSourceHeights) {
  std::vector<Par7PointRow> rows, other;
  for (const auto& p : kLonLatH) {
    rows.push_back(row("P", p[0], p[1], p[2], p[0], p[1], 12345));
    other.push_back(row("P", p[0], p[1], p[2], p[0], p[1], -777));
  }
  const CQaGeoCvt wgs84;
  CQaPar7Cvt a, b, c;
  CapturedDiagnostics diagnostics;
  calculatePar7(rows, wgs84, wgs84, {false, true}, &a);
  calculatePar7(other, wgs84, wgs84, {false, true}, &b);
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(parametersOf(a).v[i], parametersOf(b).v[i]) << "desZ plays no part, value " << i;
  for (const Par7PointRow& r : rows) EXPECT_NEAR(cell(r, kColResZ), 0, 1e-3) << "resZ vs srcZ";

  calculatePar7(rows, wgs84, wgs84, {false, false}, &c);
  EXPECT_GT(std::fabs(cell(rows[0], kColResZ)), 1.0) << "without plan-only desZ counts";
}

TEST(Par7Calculation, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    std::vector<Par7PointRow> rows;
    const char* message;
  };
  Par7PointRow incomplete = row("I", 116.1, 39.1, 1, 116.1, 39.1, 1);
  incomplete.cells[kColDesZ] = "";
  const Case cases[] = {
      {"two rows",
       {row("A", 116, 39, 1, 116, 39, 1), row("B", 117, 40, 1, 117, 40, 1)},
       kPar7TooFewPoints},
      {"four rows, two complete",
       {row("A", 116, 39, 1, 116, 39, 1), row("B", 117, 40, 1, 117, 40, 1), incomplete, incomplete},
       kPar7InvalidPoints},
      {"three rows on one position",
       {row("A", 116, 39, 1, 116, 39, 1), row("B", 116, 39, 5, 116.1, 39, 1),
        row("C", 116, 39, 9, 116.2, 39, 1)},
       kPar7InvalidPoints},
      {"positions closer than 1e-9",
       {row("A", 116, 39, 1, 116, 39, 1), row("B", 116 + 5e-10, 39, 5, 116.1, 39, 1),
        row("C", 116, 39 - 5e-10, 9, 116.2, 39, 1)},
       kPar7InvalidPoints},
  };
  const CQaGeoCvt wgs84;
  for (const Case& c : cases) {
    std::vector<Par7PointRow> rows = c.rows;
    CQaPar7Cvt par7;
    par7.Set_Cvt_Par(1, 0, 0, 0, 0, 0, 0);
    CapturedDiagnostics diagnostics;
    const Par7Calculation result = calculatePar7(rows, wgs84, wgs84, {true, true}, &par7);
    EXPECT_NE(result.status, Par7Calculation::Status::solved) << c.name;
    EXPECT_EQ(result.message, c.message) << c.name;
    EXPECT_EQ(parametersOf(par7).v[0], 1) << c.name;
    EXPECT_EQ(diagnostics.text(), "") << c.name;
    for (std::size_t r = 0; r < rows.size(); ++r)
      EXPECT_EQ(rows[r].cells, c.rows[r].cells) << c.name << ", row " << r;
  }
  EXPECT_EQ(std::string(kPar7TooFewPoints),
            "Points less 3 ,Please append more points.\n点数少于3个点，无法解算，请继续加入点。");
  EXPECT_EQ(std::string(kPar7InvalidPoints),
            "[2]The GPC is invalidate. \n给的点坐标不正确，请检查修改后再重新计算");
}

TEST(Par7Calculation, NonNumericCellsCountAsZero) {
  std::vector<Par7PointRow> rows;
  for (const auto& p : kLonLatH) rows.push_back(row("P", p[0], p[1], p[2], p[0], p[1], p[2]));
  rows[3].cells[kColSrcZ] = "abc";
  const CQaGeoCvt wgs84;
  CQaPar7Cvt par7;
  CapturedDiagnostics diagnostics;
  ASSERT_EQ(calculatePar7(rows, wgs84, wgs84, {false, true}, &par7).status,
            Par7Calculation::Status::solved);
  EXPECT_NEAR(cell(rows[3], kColResZ), 0, 1e-3) << "plan only: height 0 on both sides";
}

}  // namespace
