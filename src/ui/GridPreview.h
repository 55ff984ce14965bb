// The small picture of a height-correction grid beside the values of the
// height-grid dialog: north up, one block per node in the colours of
// GridColourMap.h (stretched over the grid's own value range), nodes without a
// value transparent (the widget's background shows), blank when there is no grid.
#pragma once

#include <QLabel>

#include "height/GridInterpolation.h"

class QImage;

namespace qageocvt::ui {

// One pixel per node, the northern row on top, transparent where a node has no
// value; a null image for an empty grid.
QImage gridImage(const GridView& grid);

class GridPreview : public QLabel {
  Q_OBJECT

 public:
  static constexpr int kSide = 200;  // pixels, the longer side of the picture

  explicit GridPreview(QWidget* parent = nullptr);
  void showGrid(const GridView& grid);
};

}  // namespace qageocvt::ui
