// The parameter-file choosers of the setting dialogs.
//
// The dialog's path text (at most 255 bytes are used) is split at its last '\\' or
// '/': the part after it is the proposed file name, the part before it the initial
// folder. A text without a separator is given whole as the initial folder, with
// no proposed name. A confirmed choice replaces the path text; a chosen path
// longer than 255 bytes does not fit the converters' path members and is refused
// with a message, leaving the path text as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/DialogSeam.h"

class QWidget;

namespace qageocvt::ui {

inline constexpr std::size_t kPathCapacity = 256;  // terminating NUL included

// The filter of coordinate-system files.
inline constexpr const char* kGcdFilter = "Gcd File(*.gcd)|*.gcd|All File(*.*)|*.*||";
inline constexpr const char* kGcdExtension = "gcd";

// The probe of a chosen parameter file, the loaders' own: a regular file whose
// first character that is not white space is '['. A FIFO is refused without
// waiting on it.
bool isGcdFile(const std::string& path);

FileChooserRequest prepareFileChooser(std::string_view pathText);

// Runs the chooser; true when a path was chosen and stored in pathText.
bool chooseParameterFile(QWidget* owner, FileChooserMode mode, const std::string& title,
                         const char* defaultExtension, const char* filter, std::string& pathText);

// Load From File.. of the setting dialogs: the open chooser on pathText, then the
// probe; a chosen file that is not a parameter file shows "Invalidate GCD file."
// (its path is kept). True when a parameter file was chosen.
bool chooseGcdFileToLoad(QWidget* owner, const std::string& title, std::string& pathText);

}  // namespace qageocvt::ui
