/*
 * Draws a height grid with cairo on one plot page and returns the bytes of the finished file.
 * renderGridPicture checks the grid, gets the page geometry from layoutPlot and hands one cairo
 * context and one PlotText to the drawing helpers, so a colour, width, dash or clip set in one
 * step lasts until it is set again or restored. Later steps paint over earlier ones: cells, title
 * and colour bar, control points, axes with the map frame, legend. Page y grows downwards, so the
 * cells are filled from the northern row and the colour ramp from its largest value.
 */
#include "GridPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

#include "ConvexHull.h"
#include "NiceTicks.h"
#include "PlotLayout.h"
#include "PlotText.h"

namespace geocvt {
namespace {

constexpr int kCellImageSide = 1600;  // pixels, at most, of the cells' picture along a side
constexpr int kRampSteps = 256;
constexpr double kTickLength = 5;
constexpr double kTickGapX = 90;  // page units per x tick, about
constexpr double kTickGapY = 55;
constexpr double kRingRadius = 4;
constexpr TextStyle kTitle{15, true};
constexpr TextStyle kSubtitle{11};
constexpr TextStyle kTickLabel{11};
constexpr TextStyle kAxisTitle{12};
constexpr TextStyle kLegend{11};
constexpr TextStyle kPointLabel{9.5, false, true};
constexpr double kDash[] = {6, 4};

using qageocvt::GridView;

// Packs an opaque colour into the word cairo reads in host byte order: r 255, g 128, b 0 gives
// 0xffff8000. ARGB32 expects colours premultiplied by alpha, which changes nothing at full alpha.
std::uint32_t argb(qageocvt::GridColour c) {
  return 0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// The cells as a picture, the northern row on top: a block of pixels per node
// for small grids, a sample of the nodes for large ones; nodes without a value
// transparent.
cairo_surface_t* cellImage(const GridPicture& picture) {
  const GridView& g = picture.grid;
  // A 300 by 200 grid gets blocks of 5 pixels, an image of 1500 by 1000. For 4000 by 1000 the
  // quotient is 0, so scale is raised to 1 and only the width is cut to 1600; paintImage stretches
  // the image to the map, which makes up for the changed proportions.
  const int scale = std::max(1, kCellImageSide / std::max(g.nLon, g.nLat));
  const int w = std::min(g.nLon * scale, kCellImageSide);
  const int h = std::min(g.nLat * scale, kCellImageSide);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // The failed surface is still returned, so the caller tests its status and destroys it either
  // way.
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
  // Direct pixel access has to lie between this flush and the mark_dirty below, or cairo may work
  // with stale content.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    // The values start with the southern row. y * nLat / h stays below nLat, so j cannot go
    // negative: with 4000 rows and h = 1600, y = 1 gives 3999 - 2 = 3997.
    const long long j = g.nLat - 1 - static_cast<long long>(y) * g.nLat / h;
    for (int x = 0; x < w; ++x) {
      const long long i = static_cast<long long>(x) * g.nLon / w;
      const auto colour =
          qageocvt::gridValueColour(g.values[static_cast<std::size_t>(j * g.nLon + i)],
                                    picture.minValue, picture.maxValue, picture.palette);
      row[x] = colour ? argb(*colour) : 0u;
    }
  }
  cairo_surface_mark_dirty(image);
  return image;
}

// Paints an image over a page rectangle, its pixels kept sharp or blended.
void paintImage(cairo_t* cr, cairo_surface_t* image, const PageRect& r, cairo_filter_t filter) {
  // Save and restore keep the clip and the scaling away from later drawing.
  cairo_save(cr);
  cairo_rectangle(cr, r.left, r.top, r.width, r.height);
  cairo_clip(cr);
  cairo_translate(cr, r.left, r.top);
  cairo_scale(cr, r.width / cairo_image_surface_get_width(image),
              r.height / cairo_image_surface_get_height(image));
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), filter);
  // Outside its edge an image counts as transparent by default; padding repeats the border pixels,
  // so bilinear filtering does not fade the ends of the ramp.
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_restore(cr);
}

void strokeRect(cairo_t* cr, const PageRect& r) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, r.left, r.top, r.width, r.height);
  cairo_stroke(cr);
}

void line(cairo_t* cr, double x0, double y0, double x1, double y1) {
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
}

// A number as printf writes it, with a typographic minus sign.
std::string number(const char* format, int decimals, double v) {
  // The format must take an int, then a double. The minus is one byte here, so skipping it leaves
  // the digits as printed.
  char text[64];
  std::snprintf(text, sizeof text, format, decimals, v);
  return text[0] == '-' ? "\u2212" + std::string(text + 1) : text;
}

// "114.5°E", "37°N", "3°S"; "12500" for a grid of plain x/y.
std::string tickText(double v, int decimals, bool geographic, const char* positive,
                     const char* negative) {
  // Plain x and y keep their sign; degrees trade it for the letter, and 0 gets neither.
  if (!geographic) return number("%.*f", decimals, v);
  return number("%.*f", decimals, std::fabs(v)) + "\u00b0" +
         (v > 0   ? positive
          : v < 0 ? negative
                  : "");
}

void drawAxes(PlotText& text, cairo_t* cr, const PlotLayout& l) {
  const PageRect& m = l.map;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  // A map 720 units wide asks for 8 ticks; the floor of 2 serves small maps.
  const Ticks xs = niceTicks(l.west, l.east, std::max(2, static_cast<int>(m.width / kTickGapX)));
  for (const double v : xs.values) {
    const double x = l.toPage(v, l.south).x;
    line(cr, x, m.bottom(), x, m.bottom() + kTickLength);
    text.draw(tickText(v, xs.decimals, l.geographic, "E", "W"), x, m.bottom() + kTickLength + 4,
              kTickLabel, {0.5, 0});
  }
  const Ticks ys = niceTicks(l.south, l.north, std::max(2, static_cast<int>(m.height / kTickGapY)));
  // Follows the leftmost edge of the labels, whose width varies with their digits. The upright
  // title then goes 12 units further left, but not nearer than 10 to the page's edge.
  double labelsLeft = m.left;
  for (const double v : ys.values) {
    const double y = l.toPage(l.west, v).y;
    line(cr, m.left - kTickLength, y, m.left, y);
    const PageRect r = text.draw(tickText(v, ys.decimals, l.geographic, "N", "S"),
                                 m.left - kTickLength - 4, y, kTickLabel, {1, 0.5});
    labelsLeft = std::min(labelsLeft, r.left);
  }
  text.draw(l.geographic ? "Longitude" : "x", m.left + m.width / 2, m.bottom() + 42, kAxisTitle,
            {0.5, 0});
  text.drawUpwards(l.geographic ? "Latitude" : "y", std::max(10.0, labelsLeft - 12),
                   m.top + m.height / 2, kAxisTitle);
  strokeRect(cr, m);
}

void drawColourBar(PlotText& text, cairo_t* cr, const GridPicture& p, const PlotLayout& l) {
  const PageRect& bar = l.colourBar;
  cairo_surface_t* ramp = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, kRampSteps);
  cairo_surface_flush(ramp);
  unsigned char* data = cairo_image_surface_get_data(ramp);
  const int stride = cairo_image_surface_get_stride(ramp);
  // Sampled at pixel centres with the largest value on top: row 0 takes 1 - 0.5 / 256 = 0.998, row
  // 255 takes 0.002.
  for (int y = 0; y < kRampSteps; ++y)
    *reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride) =
        argb(qageocvt::rampColour(1 - (y + 0.5) / kRampSteps, p.palette));
  cairo_surface_mark_dirty(ramp);
  paintImage(cr, ramp, bar, CAIRO_FILTER_BILINEAR);
  cairo_surface_destroy(ramp);
  strokeRect(cr, bar);

  const double range = static_cast<double>(p.maxValue) - p.minValue;
  // For a range of 10 to 30, v = 15 lies a quarter of the bar's height above its bottom. Equal
  // ends would divide by zero, so a single value sits in the middle.
  const auto barY = [&](double v) {
    return range > 0 ? bar.bottom() - (v - p.minValue) / range * bar.height
                     : bar.top + bar.height / 2;
  };
  Ticks ticks = niceTicks(p.minValue, p.maxValue, std::max(2, static_cast<int>(bar.height / 50)));
  if (ticks.values.empty()) ticks = {{p.minValue}, 0, 3};  // one value: the middle colour
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const double v : ticks.values) {
    const double y = barY(v);
    line(cr, bar.right(), y, bar.right() + kTickLength, y);
    text.draw(number("%.*f", ticks.decimals, v), bar.right() + kTickLength + 4, y, kTickLabel,
              {0, 0.5});
  }
  text.draw("N (m)", bar.left + bar.width / 2, bar.top - 10, kTickLabel, {0.5, 1});
}

void drawTitle(PlotText& text, const GridPicture& p, const PlotLayout& l) {
  const GridView& g = p.grid;
  text.draw(p.name, l.map.left, l.titleBaseline, kTitle, {0, 1});
  char subtitle[200];
  const char* unit = l.geographic ? "\u00b0" : "";
  std::snprintf(subtitle, sizeof subtitle,
                "%d \u00d7 %d nodes (%s \u00d7 %s), spacing %.7g%s \u00d7 %.7g%s", g.nLon, g.nLat,
                l.geographic ? "longitude" : "x", l.geographic ? "latitude" : "y", g.dLon, unit,
                g.dLat, unit);
  text.draw(subtitle, l.map.left, l.subtitleBaseline, kSubtitle, {0, 1});
  // layoutPlot is given the same condition in renderGridPicture; keep the two in step.
  if (!p.system.empty())
    text.draw("Coordinate system: " + p.system, l.map.left, l.systemBaseline, kSubtitle, {0, 1});
}

// White 3.5 wide under black 1.5 leaves a halo of 1 unit on both sides, so the ring shows on dark
// cells. Without the new path cairo_arc would draw a line from the current point to the circle.
void ring(cairo_t* cr, double x, double y) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, kRingRadius, 0, 2 * std::numbers::pi);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void dashedHullPath(cairo_t* cr, const std::vector<PagePoint>& corners) {
  cairo_new_path(cr);  // not from where the last text ended
  cairo_set_line_width(cr, 1.6);
  for (const PagePoint& c : corners) cairo_line_to(cr, c.x, c.y);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);  // white in the gaps of the black dashes
  cairo_stroke_preserve(cr);
  cairo_set_dash(cr, kDash, 2, 0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_stroke(cr);
  // Back to solid lines, because the rings are stroked next in the same context.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// "H17 +0.012", "H18 −0.004", "H19 0.000" (a residual that rounds to zero
// has no sign), in metres to the millimetre.
std::string pointLabel(const PicturePoint& point) {
  if (!point.residual) return point.id + " no value";
  // Without this case -0.0004 would be printed as a zero with a minus sign.
  if (std::fabs(*point.residual) < 0.0005) return point.id + " 0.000";
  return point.id + " " + number("%+.*f", 3, *point.residual);
}

bool overlaps(const PageRect& a, const PageRect& b) {
  return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// Each label beside its point, in the first of four corners where it meets no
// label already placed and stays inside the map.
void drawLabels(PlotText& text, const std::vector<PagePoint>& at,
                const std::vector<PicturePoint>& points, const PageRect& map) {
  constexpr double kOff = kRingRadius + 3;
  // Tried in the order above right, below right, above left, below left; -kOff in y is upwards.
  // The anchor puts the text's nearest corner at the offset, 7 units from the point in x and in y.
  const struct {
    double dx, dy;
    Anchor anchor;
  } corners[] = {
      {kOff, -kOff, {0, 1}}, {kOff, kOff, {0, 0}}, {-kOff, -kOff, {1, 1}}, {-kOff, kOff, {1, 0}}};
  std::vector<PageRect> placed;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const std::string label = pointLabel(points[k]);
    PageRect box;
    bool free = false;
    for (const auto& c : corners) {
      box = text.measure(label, at[k].x + c.dx, at[k].y + c.dy, kPointLabel, c.anchor);
      const bool inside = box.left >= map.left && box.right() <= map.right() &&
                          box.top >= map.top && box.bottom() <= map.bottom();
      free = inside && std::none_of(placed.begin(), placed.end(),
                                    [&](const PageRect& r) { return overlaps(r, box); });
      if (free) break;
    }
    // No corner was free: the label goes above right even if it covers another or is cut off by
    // the map's clip, so no point loses its label silently.
    if (!free) box = text.measure(label, at[k].x + kOff, at[k].y - kOff, kPointLabel, {0, 1});
    text.draw(label, box.left, box.bottom(), kPointLabel, {0, 1});
    placed.push_back({box.left - 1, box.top - 1, box.width + 2, box.height + 2});
  }
}

void drawPoints(PlotText& text, cairo_t* cr, const GridPicture& p, const PlotLayout& l) {
  std::vector<PagePoint> at;
  std::vector<PlanePoint> plane;
  for (const PicturePoint& point : p.points) {
    at.push_back(l.toPage(point.lon, point.lat));
    plane.push_back({at.back().x, at.back().y});
  }
  cairo_save(cr);
  // Control points may lie outside the grid; the clip keeps their rings, hull and labels out of
  // the margins, and the restore lifts it before the axes are drawn.
  cairo_rectangle(cr, l.map.left, l.map.top, l.map.width, l.map.height);
  cairo_clip(cr);
  // Taken from page positions, so its corners can be drawn as they are. Fewer than three enclose
  // no area.
  const std::vector<PlanePoint> hull = convexHull(plane);
  if (hull.size() >= 3) {
    std::vector<PagePoint> corners;
    for (const PlanePoint& c : hull) corners.push_back({c.x, c.y});
    dashedHullPath(cr, corners);
  }
  for (const PagePoint& a : at) ring(cr, a.x, a.y);
  if (p.labels) drawLabels(text, at, p.points, l.map);
  cairo_restore(cr);
}

// The legend row under the map: what the blank cells, the rings, the dashed line
// and the labels mean, each shown only when the picture has it.
void drawLegend(PlotText& text, cairo_t* cr, const GridPicture& p, const PlotLayout& l) {
  // The running left edge of the row: symbols and entry() both move it on, so an entry left out
  // leaves no gap.
  double x = l.map.left;
  const double y = l.legendBaseline;
  const auto entry = [&](const char* what) {
    const PageRect r = text.draw(what, x, y, kLegend, {0, 0.5});
    x = r.right() + 22;
  };
  if (p.noValue > 0) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y - 6, 16, 12);
    cairo_fill_preserve(cr);
    strokeRect(cr, {x, y - 6, 16, 12});
    x += 22;
    entry("no value");
  }
  if (p.points.empty()) return;
  ring(cr, x + 5, y);
  x += 15;
  entry("control point");
  if (p.points.size() >= 3) {
    // Closing this path of two points runs the stroke back over itself. At a length of 28 the
    // dashes, 6 on and 4 off, cover 0-6, 10-16 and 20-26 on the way out and the same stretches on
    // the way back; another length could fill the gaps.
    dashedHullPath(cr, {{x, y}, {x + 28, y}});
    x += 34;
    entry("hull of the control points");
  }
  if (p.labels) entry("label: id, residual grid \u2212 point (m)");
}

}  // namespace

std::optional<std::string> renderGridPicture(const GridPicture& picture, PlotFormat format,
                                             std::string* error) {
  const GridView& g = picture.grid;
  const std::optional<PlotLayout> layout = layoutPlot(g, !picture.system.empty());
  // cellImage indexes the values without a bounds check, so a short array has to stop here. The
  // cast makes the product a size_t instead of an int.
  if (!layout || g.values.size() < static_cast<std::size_t>(g.nLon) * g.nLat) {
    *error = "the grid is empty or its spacing is not positive";
    return std::nullopt;
  }
  const PlotLayout& l = *layout;
  PlotSurface surface(format, static_cast<int>(std::ceil(l.pageWidth)),
                      static_cast<int>(std::ceil(l.pageHeight)), picture.name);
  cairo_t* cr = surface.context();
  PlotText text(surface);
  // White paper first, since cells without a value are transparent and show it.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);

  cairo_surface_t* cells = cellImage(picture);
  if (cairo_surface_status(cells) == CAIRO_STATUS_SUCCESS)
    paintImage(cr, cells, l.map, CAIRO_FILTER_NEAREST);
  cairo_surface_destroy(cells);

  drawTitle(text, picture, l);
  if (picture.noValue < static_cast<long long>(g.values.size()))
    drawColourBar(text, cr, picture, l);
  drawPoints(text, cr, picture, l);
  drawAxes(text, cr, l);
  drawLegend(text, cr, picture, l);
  return surface.finish(error);
}

}  // namespace geocvt
