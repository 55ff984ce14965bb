// A PROJ context for naming, reading and writing coordinate systems: network
// access off (only what proj.db and the installed files hold), PROJ's own log
// kept rather than printed, so that its last error can explain a refusal.
// Objects come back owned (Pj), freed with the context's lifetime in mind: a Pj
// must not outlive the ProjContext that made it.
#pragma once

#include <proj.h>

#include <memory>
#include <string>

namespace qageocvt {

struct PjDeleter {
  void operator()(PJ* pj) const { proj_destroy(pj); }
};
using Pj = std::unique_ptr<PJ, PjDeleter>;

class ProjContext {
 public:
  ProjContext();
  ProjContext(const ProjContext&) = delete;
  ProjContext& operator=(const ProjContext&) = delete;
  ~ProjContext();

  PJ_CONTEXT* get() const { return m_ctx; }

  // The last error PROJ reported through its log since the last call, without
  // PROJ's "proj_create: " prefixes; empty when it reported none.
  std::string takeLastError();

 private:
  static void log(void* self, int level, const char* message);

  PJ_CONTEXT* m_ctx;
  std::string m_lastError;
};

}  // namespace qageocvt
