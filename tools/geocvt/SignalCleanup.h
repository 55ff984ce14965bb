// While an object of this class lives, SIGINT, SIGTERM and SIGHUP remove every
// named temporary file that the library has published (the outputs' and those of
// the library's own saves) before the program ends as the signal would end it.
// Signals that the program ignored when the first object was made stay ignored;
// the handlers that were there come back when the last object goes.
#pragma once

namespace geocvt {

class SignalCleanup {
 public:
  SignalCleanup();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;
  ~SignalCleanup();
};

}  // namespace geocvt
