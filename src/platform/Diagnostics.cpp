/*
 * Sends trace text to a sink the host has installed, or to the controlling terminal when there is
 * none. One shared state holds the sink, its context and the terminal's descriptor, and its mutex
 * orders writes and sink changes.
 */
#include "platform/Diagnostics.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include <qageocvt/QaDiagnostics.h>

namespace qageocvt::diag {
namespace {

struct SinkState {
  std::mutex mutex;
  QaDiagnosticSink sink = nullptr;
  void* context = nullptr;
  int terminal = -2;  // -2: not opened yet, -1: no terminal
};

SinkState& state() {
  static SinkState s;
  return s;
}

void writeToTerminal(SinkState& s, std::string_view text) {
  // The result is kept even on failure, so the terminal is tried only once.
  if (s.terminal == -2) s.terminal = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (s.terminal < 0) return;
  // A write may take only part of the text, so the rest is sent again until done or refused.
  while (!text.empty()) {
    const ssize_t n = ::write(s.terminal, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

void write(std::string_view text) {
  SinkState& s = state();
  // Held while the sink runs, so a sink must not call write or QaGeoCvt_SetDiagnosticSink: the
  // mutex is not recursive.
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    // A string_view need not end in a null character, which c_str supplies.
    const std::string copy(text);
    s.sink(copy.c_str(), s.context);
  } else {
    writeToTerminal(s, text);
  }
}

}  // namespace qageocvt::diag

extern "C" void QaGeoCvt_SetDiagnosticSink(QaDiagnosticSink sink, void* context) {
  auto& s = qageocvt::diag::state();
  std::lock_guard lock(s.mutex);
  s.sink = sink;
  s.context = context;
}
