/*
 * Draws text on the surface's cairo context and reports the box it takes. Measuring and drawing
 * share one path: the input goes through showable, then place picks a face, measures and turns the
 * anchor into a pen position, so both give the same box for the same arguments. Drawn text is also
 * recorded on the surface. The chosen face and size stay set on the context afterwards, because
 * they are selected before the save.
 */
#include "PlotText.h"

#include "Utf8Text.h"

#include <numbers>
#include <string>

namespace geocvt {
namespace {

constexpr char kFace[] = "sans-serif";
constexpr char kWideFace[] = "WenQuanYi Micro Hei";
constexpr double kHaloWidth = 3;

// Glyph index 0 is a font's missing-glyph mark, so a single one rejects the current face. Empty
// text counts as covered; a failed conversion does not.
bool faceCovers(cairo_t* cr, std::string_view text) {
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, text.data(),
                                       static_cast<int>(text.size()), &glyphs, &count, nullptr,
                                       nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
    return false;
  bool covered = true;
  for (int k = 0; k < count; ++k) covered = covered && glyphs[k].index != 0;
  cairo_glyph_free(glyphs);
  return covered;
}

void selectFont(cairo_t* cr, std::string_view text, TextStyle style) {
  const cairo_font_weight_t weight = style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL;
  cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, weight);
  cairo_set_font_size(cr, style.size);
  if (!faceCovers(cr, text)) cairo_select_font_face(cr, kWideFace, CAIRO_FONT_SLANT_NORMAL, weight);
}

// The baseline's left end for the anchor at (x, y), and the text's advance.
struct Placement {
  double x = 0, baseline = 0, width = 0, capHeight = 0;
};

Placement place(cairo_t* cr, std::string_view text, double x, double y, TextStyle style,
                Anchor anchor) {
  selectFont(cr, text, style);
  const std::string s(text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, s.c_str(), &extents);
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  Placement p;
  p.width = extents.x_advance;
  // Page y grows downwards, so the bearing of a capital is negative.
  p.capHeight = -capital.y_bearing;
  p.x = x - anchor.x * p.width;
  // With a capital height of 8, anchor.y 1 puts the baseline at y, 0.5 at y + 4 and 0 at y + 8.
  p.baseline = y + (1 - anchor.y) * p.capHeight;
  return p;
}

}  // namespace

PageRect PlotText::measure(std::string_view given, double x, double y, TextStyle style,
                           Anchor anchor) const {
  const std::string text = showable(given);
  const Placement p = place(m_surface.context(), text, x, y, style, anchor);
  return {p.x, p.baseline - p.capHeight, p.width, p.capHeight};
}

PageRect PlotText::draw(std::string_view given, double x, double y, TextStyle style,
                        Anchor anchor) {
  cairo_t* cr = m_surface.context();
  const std::string s = showable(given);
  const Placement p = place(cr, s, x, y, style, anchor);
  cairo_save(cr);
  cairo_move_to(cr, p.x, p.baseline);
  if (style.halo) {
    cairo_text_path(cr, s.c_str());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, kHaloWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The rim goes first and the path is kept, so the black fill covers the inner half of the
    // stroke and 1.5 units of white remain outside.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_fill(cr);
  } else {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_show_text(cr, s.c_str());
  }
  cairo_restore(cr);
  m_surface.addText(s, p.x, p.baseline, style.size, style.bold, 0);
  return {p.x, p.baseline - p.capHeight, p.width, p.capHeight};
}

void PlotText::drawUpwards(std::string_view given, double x, double y, TextStyle style) {
  cairo_t* cr = m_surface.context();
  const std::string s = showable(given);
  const Placement p = place(cr, s, 0, 0, style, {0.5, 0.5});
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, -std::numbers::pi / 2);
  cairo_move_to(cr, p.x, p.baseline);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_show_text(cr, s.c_str());
  cairo_restore(cr);
  // The quarter turn takes (a, b) to (x + b, y - a); the surface gets page coordinates, so the
  // same mapping is applied by hand.
  m_surface.addText(s, x + p.baseline, y - p.x, style.size, style.bold, -90);
}

}  // namespace geocvt
