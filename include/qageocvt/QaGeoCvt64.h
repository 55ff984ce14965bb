// Umbrella header of the QaGeoCvt64 library.
#pragma once

#include <qageocvt/QaDiagnostics.h>
#include <qageocvt/QaGeoCvt.h>
#include <qageocvt/QaAltCvt.h>
#include <qageocvt/QaPar7Cvt.h>
