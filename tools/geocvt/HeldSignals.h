// Holds SIGINT, SIGTERM and SIGHUP back on the calling thread for the object's
// life: one that arrives meanwhile is delivered when the object goes, so that a
// commit in progress is never cut short.
#pragma once

#include <csignal>

namespace geocvt {

// The signals that end geocvt early and that its outputs clean up after.
inline constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

class HeldSignals {
 public:
  HeldSignals();
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals();

 private:
  sigset_t m_previous;
};

}  // namespace geocvt
