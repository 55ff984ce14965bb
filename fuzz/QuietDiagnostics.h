// Drops the library's diagnostic listings, which the fuzz targets do not read.
#pragma once

#include <qageocvt/QaDiagnostics.h>

namespace qageocvt::fuzz {

inline void quietDiagnostics() {
  static const bool installed = [] {
    QaGeoCvt_SetDiagnosticSink([](const char*, void*) {}, nullptr);
    return true;
  }();
  (void)installed;
}

}  // namespace qageocvt::fuzz
