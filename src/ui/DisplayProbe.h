// Whether the Qt platform that a new QApplication would use can reach its display.
// Qt ends the process when it cannot, so the library asks first.
#pragma once

#include <string>

namespace qageocvt::ui {

struct DisplayProbe {
  bool reachable = false;
  std::string platform;  // the platform to ask Qt for; empty: Qt's own choice
  std::string reason;    // why not, for the diagnostic line
};

DisplayProbe probeDisplay();

// True when something accepts connections at the X11 display name (":0",
// "unix:1.0", "host:0").
bool x11DisplayReachable(const std::string& display);

}  // namespace qageocvt::ui
