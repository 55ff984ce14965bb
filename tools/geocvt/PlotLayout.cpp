#include "PlotLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace geocvt {
namespace {

constexpr double kMapLonger = 640;    // page units along the map's longer side
constexpr double kMaxStretch = 5;     // the longest side ratio drawn as it is
constexpr double kLeft = 96;          // latitude (or 7-digit y) labels and the axis title
constexpr double kTop = 64;           // title, subtitle, the colour bar's unit
constexpr double kSubtitleLine = 16;  // a second line of the subtitle
constexpr double kBelowMap = 66;      // longitude labels, the axis title
constexpr double kLegendRow = 28;
constexpr double kBarGap = 22;
constexpr double kBarWidth = 18;
constexpr double kRight = 86;          // the colour bar's labels
constexpr double kMinPageWidth = 640;  // room for the title and the legend row

bool finitePositive(double v) {
  return std::isfinite(v) && v > 0;
}

}  // namespace

PagePoint PlotLayout::toPage(double x, double y) const {
  return {map.left + (x - west) / (east - west) * map.width,
          map.top + (north - y) / (north - south) * map.height};
}

PagePoint PlotLayout::nodeCentre(const qageocvt::GridView& grid, int i, int j) const {
  return toPage(grid.lon0 + i * grid.dLon, grid.lat0 + j * grid.dLat);
}

std::optional<PlotLayout> layoutPlot(const qageocvt::GridView& grid, bool systemLine) {
  if (grid.nLon < 1 || grid.nLat < 1 || !finitePositive(grid.dLon) || !finitePositive(grid.dLat) ||
      !std::isfinite(grid.lon0) || !std::isfinite(grid.lat0))
    return std::nullopt;
  PlotLayout l;
  l.west = grid.lon0 - grid.dLon / 2;
  l.east = grid.lon0 + (grid.nLon - 0.5) * grid.dLon;
  l.south = grid.lat0 - grid.dLat / 2;
  l.north = grid.lat0 + (grid.nLat - 0.5) * grid.dLat;
  if (!(std::isfinite(l.east) && std::isfinite(l.north) && l.east > l.west && l.north > l.south))
    return std::nullopt;
  l.geographic = l.west >= -360 && l.east <= 360 && l.south >= -90 && l.north <= 90;

  const double middle = (l.south + l.north) / 2 * std::numbers::pi / 180;
  const double xScale = l.geographic ? std::max(std::cos(middle), 0.05) : 1.0;
  const double ratio = std::clamp((l.north - l.south) / ((l.east - l.west) * xScale),
                                  1 / kMaxStretch, kMaxStretch);  // height / width
  const double width = ratio <= 1 ? kMapLonger : kMapLonger / ratio;
  const double height = ratio <= 1 ? kMapLonger * ratio : kMapLonger;

  const double top = kTop + (systemLine ? kSubtitleLine : 0);
  l.map = {kLeft, top, width, height};
  l.colourBar = {l.map.right() + kBarGap, top, kBarWidth, height};
  l.pageWidth = std::max(l.colourBar.right() + kRight, kMinPageWidth);
  l.legendBaseline = l.map.bottom() + kBelowMap + kLegendRow / 2;
  l.pageHeight = l.map.bottom() + kBelowMap + kLegendRow + 8;
  l.titleBaseline = 24;
  l.subtitleBaseline = 44;
  l.systemBaseline = l.subtitleBaseline + kSubtitleLine;
  return l;
}

}  // namespace geocvt
