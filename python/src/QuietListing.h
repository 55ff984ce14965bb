// Keeps the library's diagnostic listings (solver residuals, grid trace lines)
// off the terminal of a Python session for the life of the object: the
// results come back as Python values instead.
#pragma once

#include <qageocvt/QaDiagnostics.h>

namespace qageocvt::python {

class QuietListing {
 public:
  QuietListing() { QaGeoCvt_SetDiagnosticSink(&discard, nullptr); }
  QuietListing(const QuietListing&) = delete;
  QuietListing& operator=(const QuietListing&) = delete;
  ~QuietListing() { QaGeoCvt_SetDiagnosticSink(nullptr, nullptr); }

 private:
  static void discard(const char*, void*) {}
};

}  // namespace qageocvt::python
