// Where the library's diagnostic listings go (solver residuals, calculator
// reports, the grid computation's trace lines). By default they are written to
// the controlling terminal when the process has one and are dropped otherwise;
// they never go to standard output.
#pragma once

#include <qageocvt/qageocvt64_export.h>

extern "C" {

// Receives one piece of diagnostic text (it may hold several lines or part of one).
typedef void (*QaDiagnosticSink)(const char* text, void* context);

// Installs a sink for all diagnostic text; a null sink restores the default.
QAGEOCVT64_EXPORT void QaGeoCvt_SetDiagnosticSink(QaDiagnosticSink sink, void* context);
}
