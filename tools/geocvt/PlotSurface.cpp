/*
 * Sets up a cairo surface for the chosen format, lends its context to the caller for drawing, and
 * collects the encoded file in m_bytes through appendBytes. finish() closes the surface, so all
 * drawing and every addText() must come before it. For SVG it also splices the title and the
 * recorded texts into cairo's output.
 */
#include "PlotSurface.h"

#include "Utf8Text.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace geocvt {
namespace {

// Cairo delivers a file in several pieces, so each is appended; closure has to point to a
// std::string.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Walks the input once, so the ampersand of an entity just written is not escaped again.
std::string escapeXml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::optional<PlotFormat> plotFormatFor(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: "plots.png/map" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
    return std::nullopt;
  std::string extension(path.substr(dot + 1));
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "png") return PlotFormat::png;
  if (extension == "svg") return PlotFormat::svg;
  if (extension == "pdf") return PlotFormat::pdf;
  return std::nullopt;
}

PlotSurface::PlotSurface(PlotFormat format, int width, int height, std::string title)
    : m_format(format), m_title(showable(title)) {
  switch (format) {
    case PlotFormat::png:
      m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * kPngPixelsPerUnit,
                                             height * kPngPixelsPerUnit);
      break;
    case PlotFormat::svg:
      // Cairo keeps the address of m_bytes and may write to it until the surface is finished, so
      // the string is not a complete file before that.
      m_surface = cairo_svg_surface_create_for_stream(appendBytes, &m_bytes, width, height);
      break;
    case PlotFormat::pdf:
      m_surface = cairo_pdf_surface_create_for_stream(appendBytes, &m_bytes, width, height);
      cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, m_title.c_str());
      cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, "geocvt grid plot");
      break;
  }
  m_cr = cairo_create(m_surface);
  // Lets callers draw in page units for every format: a width of 640 makes a PNG of 1280 pixels,
  // and x = 640 lands on its right edge.
  if (format == PlotFormat::png) cairo_scale(m_cr, kPngPixelsPerUnit, kPngPixelsPerUnit);
}

PlotSurface::~PlotSurface() {
  // If finish() was never called, a stream surface can still write while it is destroyed; m_bytes
  // outlives this body, so that is allowed.
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

void PlotSurface::addText(std::string text, double x, double y, double size, bool bold,
                          double angle) {
  m_texts.push_back({std::move(text), x, y, size, bold, angle});
}

std::optional<std::string> PlotSurface::finish(std::string* error) {
  // A cairo context keeps its first error, so this one check covers all the drawing done before.
  cairo_status_t status = cairo_status(m_cr);
  if (status == CAIRO_STATUS_SUCCESS) {
    // The PNG is encoded before the surface is finished, since a finished surface can no longer be
    // read. SVG and PDF write their remaining bytes during the finish, hence the second status
    // check.
    if (m_format == PlotFormat::png)
      status = cairo_surface_write_to_png_stream(m_surface, appendBytes, &m_bytes);
    cairo_surface_finish(m_surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(m_surface);
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    *error = std::string("cannot draw the picture: ") + cairo_status_to_string(status);
    return std::nullopt;
  }
  return m_format == PlotFormat::svg ? svgWithText() : m_bytes;
}

// The title after the opening <svg ...> tag, the texts before the closing one.
std::string PlotSurface::svgWithText() const {
  // Looking for the tag first skips the XML declaration, which has a closing bracket of its own.
  const std::size_t open = m_bytes.find("<svg");
  const std::size_t afterOpen = open == std::string::npos ? open : m_bytes.find('>', open);
  const std::size_t close = m_bytes.rfind("</svg>");
  // Without both tags in the expected order, the drawing is returned unchanged, without title or
  // text layer.
  if (afterOpen == std::string::npos || close == std::string::npos || close < afterOpen)
    return m_bytes;
  std::string layer = "<g fill-opacity=\"0\" font-family=\"sans-serif\">\n";
  for (const Text& t : m_texts) {
    // Holds only the tag and its numbers; the text, of whatever length, is appended outside it.
    char position[192];
    std::snprintf(
        position, sizeof position,
        "<text x=\"%.2f\" y=\"%.2f\" font-size=\"%.1f\"%s transform=\"rotate(%g %.2f %.2f)\">", t.x,
        t.y, t.size, t.bold ? " font-weight=\"bold\"" : "", t.angle, t.x, t.y);
    layer += position + escapeXml(t.text) + "</text>\n";
  }
  layer += "</g>\n";
  // afterOpen is the index of the bracket itself. With it at 100 and the closing tag at 500, the
  // middle piece is the 399 characters from 101.
  return m_bytes.substr(0, afterOpen + 1) + "\n<title>" + escapeXml(m_title) + "</title>" +
         m_bytes.substr(afterOpen + 1, close - afterOpen - 1) + layer + m_bytes.substr(close);
}

}  // namespace geocvt
