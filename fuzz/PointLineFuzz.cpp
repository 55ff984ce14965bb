// Fuzzes geocvt's point-line parser: a point it finds holds finite numbers, and
// the line written for it reads back as the same point (values to 0.1 mm).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "PointLine.h"

namespace {

// Within the four decimals of the written line, and a unit in the last place.
bool closeEnough(double written, double read) {
  return std::fabs(written - read) <= 5.0001e-5 + 4e-16 * std::fabs(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const geocvt::ParsedLine parsed = geocvt::parsePointLine(line);
  if (parsed.kind == geocvt::ParsedLine::Kind::error && parsed.error.empty()) std::abort();
  if (parsed.kind != geocvt::ParsedLine::Kind::point) return 0;
  const geocvt::Point& p = parsed.point;
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) std::abort();

  std::string out;
  geocvt::appendPoint(out, p.id, p.x, p.y, p.z, false);
  if (out.empty() || out.back() != '\n') std::abort();
  const geocvt::ParsedLine again =
      geocvt::parsePointLine(std::string_view(out).substr(0, out.size() - 1));
  if (again.kind != geocvt::ParsedLine::Kind::point || again.point.id != p.id) std::abort();
  if (!closeEnough(p.x, again.point.x) || !closeEnough(p.y, again.point.y) ||
      !closeEnough(p.z, again.point.z))
    std::abort();
  return 0;
}
