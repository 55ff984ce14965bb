/*
 * Installs one handler for the cleanup signals and later puts the former ones back. A count of
 * living objects lets them nest: only the first installs, and only the last restores.
 */
#include "SignalCleanup.h"

#include <csignal>
#include <iterator>

#include "HeldSignals.h"
#include "platform/TemporaryNames.h"

namespace geocvt {
namespace {

int g_users = 0;
struct sigaction g_previous[std::size(kCleanupSignals)];

extern "C" void removeTemporariesAndEnd(int signal) {
  // The signal is blocked while its own handler runs, so the one raised below takes effect, with
  // the default action, once this returns.
  qageocvt::removePublishedTemporaries();
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

SignalCleanup::SignalCleanup() {
  if (g_users++ > 0) return;
  struct sigaction action {};
  action.sa_handler = removeTemporariesAndEnd;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i) {
    ::sigaction(kCleanupSignals[i], nullptr, &g_previous[i]);
    if (g_previous[i].sa_handler != SIG_IGN) ::sigaction(kCleanupSignals[i], &action, nullptr);
  }
}

SignalCleanup::~SignalCleanup() {
  if (--g_users > 0) return;
  for (std::size_t i = 0; i < std::size(kCleanupSignals); ++i)
    ::sigaction(kCleanupSignals[i], &g_previous[i], nullptr);
}

}  // namespace geocvt
