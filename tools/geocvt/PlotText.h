// Text on a plot: placed by an anchor point, in cairo's "sans-serif" face (DejaVu
// Sans where installed) or, for a text with characters that face lacks (a file
// name in Chinese), in WenQuanYi Micro Hei, which scripts/install-deps installs.
// Every text is also recorded on the surface (PlotSurface::addText). Bytes that
// are not well-formed UTF-8, and control characters, are shown as U+FFFD: a
// label never makes a picture fail or an SVG ill-formed.
#pragma once

#include <string_view>

#include "PlotLayout.h"
#include "PlotSurface.h"

namespace geocvt {

struct TextStyle {
  double size = 11;  // page units
  bool bold = false;
  bool halo = false;  // a white rim, for text over the coloured map
};

// Where the anchor point lies on the text: horizontally 0 its left end, 0.5 its
// middle, 1 its right end; vertically 0 the top of its capitals, 0.5 their
// middle, 1 the baseline.
struct Anchor {
  double x = 0;
  double y = 1;
};

class PlotText {
 public:
  explicit PlotText(PlotSurface& surface) : m_surface(surface) {}

  // The box the text would take at (x, y).
  PageRect measure(std::string_view text, double x, double y, TextStyle style, Anchor anchor) const;
  PageRect draw(std::string_view text, double x, double y, TextStyle style, Anchor anchor);
  // Reads upwards, its middle at (x, y): the title of a vertical axis.
  void drawUpwards(std::string_view text, double x, double y, TextStyle style);

 private:
  PlotSurface& m_surface;
};

}  // namespace geocvt
