/*
 * Draws a grid in two steps: gridImage makes an image with one pixel per node, coloured by the
 * node's place in the grid's value range, and showGrid enlarges it to fit the label. A null image
 * is the signal for "nothing to draw" and clears the label.
 */
#include "ui/GridPreview.h"

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstddef>

#include "height/GridColourMap.h"
#include "height/GridInterpolation.h"

namespace qageocvt::ui {

QImage gridImage(const GridView& grid) {
  // Negative counts become 0 first; cast directly they would turn into huge sizes.
  const std::size_t count = static_cast<std::size_t>(std::max(grid.nLon, 0)) *
                            static_cast<std::size_t>(std::max(grid.nLat, 0));
  if (count == 0 || grid.values.size() < count) return {};
  float minValue = kNoValue, maxValue = -kNoValue;
  for (std::size_t k = 0; k < count; ++k)
    if (nodeHasValue(grid.values[k])) {
      minValue = std::min(minValue, grid.values[k]);
      maxValue = std::max(maxValue, grid.values[k]);
    }
  QImage image(grid.nLon, grid.nLat, QImage::Format_ARGB32);
  for (int j = 0; j < grid.nLat; ++j)
    for (int i = 0; i < grid.nLon; ++i) {
      const auto c = gridValueColour(grid.values[static_cast<std::size_t>(j) * grid.nLon + i],
                                     minValue, maxValue);
      // Grid row 0 is the southernmost but image row 0 is the top: with nLat 3, j = 0 lands on y =
      // 2.
      image.setPixel(i, grid.nLat - 1 - j, c ? qRgb(c->r, c->g, c->b) : qRgba(0, 0, 0, 0));
    }
  return image;
}

GridPreview::GridPreview(QWidget* parent) : QLabel(parent) {
  setFixedSize(kSide, kSide);
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::StyledPanel);
}

void GridPreview::showGrid(const GridView& grid) {
  const QImage image = gridImage(grid);
  if (image.isNull()) {
    clear();
    return;
  }
  // Fast transformation keeps nodes as hard-edged blocks instead of blending them. A 50 by 25 grid
  // becomes 196 by 98 pixels.
  setPixmap(QPixmap::fromImage(
      image.scaled(kSide - 4, kSide - 4, Qt::KeepAspectRatio, Qt::FastTransformation)));
}

}  // namespace qageocvt::ui
