#include "datum/Par7Calculation.h"

#include <cmath>

#include "datum/Par7ProjectReport.h"
#include "datum/Par7Solver.h"
#include "platform/WinFormat.h"

namespace qageocvt {
namespace {

constexpr std::size_t kMinRows = 3;
constexpr std::size_t kMinDistinctPositions = 3;
// Two source positions closer than this in both x and y (the list's units) are one.
constexpr double kSamePosition = 1e-9;
constexpr int kResidualDecimals = 9;

struct Position {
  double x, y;
};

// Counts distinct source positions, up to the three that the calculation needs.
class DistinctPositions {
 public:
  void add(double x, double y) {
    if (m_count >= kMinDistinctPositions) return;
    for (std::size_t i = 0; i < m_count; ++i)
      if (std::fabs(x - m_seen[i].x) < kSamePosition && std::fabs(y - m_seen[i].y) < kSamePosition)
        return;
    m_seen[m_count++] = {x, y};
  }
  bool enough() const { return m_count >= kMinDistinctPositions; }

 private:
  Position m_seen[kMinDistinctPositions] = {};
  std::size_t m_count = 0;
};

tagDPT3D geocentric(const CQaGeoCvt& cvt, double x, double y, double z) {
  double L = 0, B = 0, H = 0;
  tagDPT3D p{};
  cvt.Cvt_Prj2LBH(x, y, z, &L, &B, &H);
  cvt.Cvt_LBH2CXYZ(L, B, H, &p.x, &p.y, &p.z);
  return p;
}

double destinationHeight(const Par7PointRow& row, bool planOnly) {
  return planOnly ? row.number(kColSrcZ) : row.number(kColDesZ);
}

Par7Calculation refused(Par7Calculation::Status status, const char* message) {
  Par7Calculation result;
  result.status = status;
  result.message = message;
  return result;
}

void writeResiduals(std::vector<Par7PointRow>& rows, const CQaGeoCvt& source,
                    const CQaGeoCvt& destination, const CQaPar7Cvt& parameters, bool planOnly) {
  for (Par7PointRow& row : rows) {
    if (row.cells[kColSrcX].empty()) continue;
    const double z = row.number(kColSrcZ);
    const tagDPT3D wc = geocentric(source, row.number(kColSrcX), row.number(kColSrcY), z);
    tagDPT3D lc{};
    parameters.Cvt_WCXYZ2LCXYZ(wc.x, wc.y, wc.z, &lc.x, &lc.y, &lc.z);
    double L = 0, B = 0, H = 0, x = 0, y = 0, h = 0;
    destination.Cvt_CXYZ2LBH(lc.x, lc.y, lc.z, &L, &B, &H);
    destination.Cvt_LBH2Prj(L, B, H, &x, &y, &h);
    row.cells[kColResX] = formatFixed(x - row.number(kColDesX), kResidualDecimals);
    row.cells[kColResY] = formatFixed(y - row.number(kColDesY), kResidualDecimals);
    row.cells[kColResZ] = formatFixed(h - (planOnly ? z : row.number(kColDesZ)), kResidualDecimals);
  }
}

}  // namespace

Par7Calculation calculatePar7(std::vector<Par7PointRow>& rows, const CQaGeoCvt& source,
                              const CQaGeoCvt& destination, const Par7CalculationOptions& options,
                              CQaPar7Cvt* parameters) {
  if (rows.size() < kMinRows)
    return refused(Par7Calculation::Status::tooFewPoints, kPar7TooFewPoints);

  Par7Calculation result;
  std::vector<tagDPT3D> sourcePoints, destinationPoints;
  DistinctPositions positions;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const Par7PointRow& row = rows[r];
    if (!row.complete()) continue;
    const double x = row.number(kColSrcX), y = row.number(kColSrcY);
    positions.add(x, y);
    sourcePoints.push_back(geocentric(source, x, y, row.number(kColSrcZ)));
    destinationPoints.push_back(geocentric(destination, row.number(kColDesX), row.number(kColDesY),
                                           destinationHeight(row, options.planOnly)));
    result.controlRows.push_back(r);
  }
  if (!positions.enough())
    return refused(Par7Calculation::Status::invalidPoints, kPar7InvalidPoints);

  // LC = destination, WC = source: Cvt_WCXYZ2LCXYZ then goes source -> destination.
  CPar7Solver solver;
  solver.SolveInto(parameters, destinationPoints.data(), sourcePoints.data(),
                   static_cast<int>(sourcePoints.size()), options.detect ? 1 : 0);
  for (std::size_t j = 0; j < result.controlRows.size(); ++j)
    result.rejected.push_back(solver.excluded(static_cast<int>(j)));

  std::vector<tagDPT3D> typedSource, typedDestination;
  for (const std::size_t r : result.controlRows) {
    const Par7PointRow& row = rows[r];
    typedSource.push_back({row.number(kColSrcX), row.number(kColSrcY), row.number(kColSrcZ)});
    typedDestination.push_back(
        {row.number(kColDesX), row.number(kColDesY), destinationHeight(row, options.planOnly)});
  }
  printProjectCvtByPar7(typedDestination, typedSource);

  writeResiduals(rows, source, destination, *parameters, options.planOnly);
  return result;
}

}  // namespace qageocvt
