/*
 * Blocks the cleanup signals, then restores the saved mask, so a nested hold releases nothing
 * early.
 */
#include "HeldSignals.h"

namespace geocvt {

HeldSignals::HeldSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : kCleanupSignals) sigaddset(&held, signal);
  ::sigprocmask(SIG_BLOCK, &held, &m_previous);
}

HeldSignals::~HeldSignals() {
  ::sigprocmask(SIG_SETMASK, &m_previous, nullptr);
}

}  // namespace geocvt
