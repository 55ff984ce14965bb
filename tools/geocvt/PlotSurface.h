// The drawing surface of a plot and the file bytes it becomes: a PNG picture, an
// SVG or a PDF document, chosen by the output file's extension. Cairo draws; the
// bytes stay in memory, so that the caller writes the file in one replacement.
//
// Cairo draws text as glyph outlines in SVG, which no one can search or copy. So
// the SVG also carries every text drawn through addText() as transparent <text>
// elements at the same places, and the document title as its <title>; the PDF
// carries the title in its metadata.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace geocvt {

enum class PlotFormat { png, svg, pdf };

// Pixels of a PNG per page unit (a point of the SVG or PDF): 144 pixels an inch,
// sharp enough to print.
inline constexpr int kPngPixelsPerUnit = 2;

// By the path's extension (".png", ".svg", ".pdf", any case); nothing for another.
std::optional<PlotFormat> plotFormatFor(std::string_view path);

class PlotSurface {
 public:
  // width and height in page units.
  PlotSurface(PlotFormat format, int width, int height, std::string title);
  PlotSurface(const PlotSurface&) = delete;
  PlotSurface& operator=(const PlotSurface&) = delete;
  ~PlotSurface();

  cairo_t* context() const { return m_cr; }
  // Records a text that the caller has drawn with its baseline starting at (x, y),
  // turned by angle degrees (clockwise, as in SVG) about that point.
  void addText(std::string text, double x, double y, double size, bool bold, double angle);
  // Ends the drawing and returns the file's bytes; nothing when cairo failed, with
  // its reason in *error.
  std::optional<std::string> finish(std::string* error);

 private:
  struct Text {
    std::string text;
    double x, y, size;
    bool bold;
    double angle;
  };
  std::string svgWithText() const;

  PlotFormat m_format;
  std::string m_title;
  std::string m_bytes;
  std::vector<Text> m_texts;
  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
};

}  // namespace geocvt
