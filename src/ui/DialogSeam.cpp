/*
 * Holds the one process-wide dialog seam, falling back to a Qt seam built on first call.
 */
#include "ui/DialogSeam.h"

#include "ui/QtDialogSeam.h"

namespace qageocvt::ui {
namespace {

DialogSeam* g_installed = nullptr;

}  // namespace

DialogSeam& dialogSeam() {
  static QtDialogSeam qtSeam;
  return g_installed ? *g_installed : qtSeam;
}

void setDialogSeam(DialogSeam* seam) {
  g_installed = seam;
}

}  // namespace qageocvt::ui
