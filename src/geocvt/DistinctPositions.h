// Counts the distinct plane positions of a set of control points, up to the
// three that a calculation needs before it can solve anything. Two positions are
// one when they differ by less than 1e-9 in both x and y (in the units of the
// coordinates); once three are held no more comparisons are made.
#pragma once

#include <cmath>
#include <cstddef>

namespace qageocvt {

class DistinctPositions {
 public:
  static constexpr std::size_t kNeeded = 3;
  static constexpr double kSamePosition = 1e-9;

  void add(double x, double y) {
    if (m_count >= kNeeded) return;
    for (std::size_t i = 0; i < m_count; ++i)
      if (std::fabs(x - m_x[i]) < kSamePosition && std::fabs(y - m_y[i]) < kSamePosition) return;
    m_x[m_count] = x;
    m_y[m_count] = y;
    ++m_count;
  }
  bool enough() const { return m_count >= kNeeded; }

 private:
  double m_x[kNeeded] = {};
  double m_y[kNeeded] = {};
  std::size_t m_count = 0;
};

}  // namespace qageocvt
