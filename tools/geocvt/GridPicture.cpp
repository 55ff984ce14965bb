#include "GridPicture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "height/GridColourMap.h"
#include "platform/FileIo.h"

namespace geocvt {
namespace {

using Rgb = std::array<unsigned char, 3>;

constexpr int kTargetSize = 640;  // pixels along the longer side, about
constexpr int kMaxSize = 2048;    // pixels along either side, at most
constexpr int kMaxNodePixels = 16;
constexpr int kBarHeight = 14;
constexpr int kRingRadius = 4;
constexpr Rgb kRing = {0, 0, 0};
constexpr Rgb kRim = {255, 255, 255};

Rgb ramp(double t) {
  const qageocvt::GridColour c = qageocvt::rampColour(t);
  return {c.r, c.g, c.b};
}

Rgb valueColour(float v, float minValue, float maxValue) {
  const qageocvt::GridColour c = qageocvt::gridValueColour(v, minValue, maxValue);
  return {c.r, c.g, c.b};
}

class Canvas {
 public:
  Canvas(int width, int height) : m_width(width), m_height(height), m_rgb(3u * width * height) {}
  int width() const { return m_width; }
  int height() const { return m_height; }
  void set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    std::memcpy(&m_rgb[3u * (static_cast<std::size_t>(y) * m_width + x)], c.data(), 3);
  }
  const std::vector<unsigned char>& rgb() const { return m_rgb; }

 private:
  int m_width;
  int m_height;
  std::vector<unsigned char> m_rgb;
};

void drawRing(Canvas& canvas, double cx, double cy) {
  for (int dy = -kRingRadius - 1; dy <= kRingRadius + 1; ++dy)
    for (int dx = -kRingRadius - 1; dx <= kRingRadius + 1; ++dx) {
      const double r = std::hypot(dx, dy);
      const int x = static_cast<int>(std::lround(cx)) + dx,
                y = static_cast<int>(std::lround(cy)) + dy;
      if (std::fabs(r - kRingRadius) < 0.7)
        canvas.set(x, y, kRing);
      else if (std::fabs(r - kRingRadius) < 1.6)
        canvas.set(x, y, kRim);
    }
}

}  // namespace

bool writeGridPicture(const GridPicture& picture, const std::string& path, std::string* error) {
  const qageocvt::GridView& g = picture.grid;
  if (g.nLon < 1 || g.nLat < 1 || g.values.empty()) {
    *error = "the grid is empty";
    return false;
  }
  const int longer = std::max(g.nLon, g.nLat);
  const int scale = std::clamp(kTargetSize / longer, 1, kMaxNodePixels);
  const int width = std::min(g.nLon * scale, kMaxSize);
  const int mapHeight = std::min(g.nLat * scale, kMaxSize);
  Canvas canvas(width, mapHeight + kBarHeight);

  for (int y = 0; y < mapHeight; ++y) {
    const int j = static_cast<int>(static_cast<long long>(mapHeight - 1 - y) * g.nLat / mapHeight);
    for (int x = 0; x < width; ++x) {
      const int i = static_cast<int>(static_cast<long long>(x) * g.nLon / width);
      const float v = g.values[static_cast<std::size_t>(j) * g.nLon + i];
      canvas.set(x, y, valueColour(v, picture.minValue, picture.maxValue));
    }
  }
  for (int x = 0; x < width; ++x)
    for (int y = mapHeight + 2; y < mapHeight + kBarHeight; ++y)
      canvas.set(x, y, ramp(width > 1 ? static_cast<double>(x) / (width - 1) : 0.5));

  for (const PicturePoint& p : picture.points) {
    const double cx = ((p.lon - g.lon0) / g.dLon + 0.5) * width / g.nLon;
    const double cy = mapHeight - ((p.lat - g.lat0) / g.dLat + 0.5) * mapHeight / g.nLat;
    if (std::isfinite(cx) && std::isfinite(cy) && std::fabs(cx) < 1e6 && std::fabs(cy) < 1e6)
      drawRing(canvas, cx, cy);
  }

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(canvas.width());
  image.height = static_cast<png_uint_32>(canvas.height());
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, canvas.rgb().data(), 0, nullptr)) {
    *error = std::string("cannot encode the picture: ") + image.message;
    return false;
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, canvas.rgb().data(), 0, nullptr)) {
    *error = std::string("cannot encode the picture: ") + image.message;
    return false;
  }
  bytes.resize(size);
  if (!qageocvt::replaceFile(path, bytes)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace geocvt
