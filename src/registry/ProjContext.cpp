/*
 * Owns a PROJ context and keeps the latest error PROJ logs, so that a caller can fetch it after a
 * failed call.
 */
#include "registry/ProjContext.h"

namespace qageocvt {

ProjContext::ProjContext() : m_ctx(proj_context_create()) {
  proj_context_set_enable_network(m_ctx, 0);
  // PROJ keeps this object's address for the callback, so the object must stay where it is while
  // the context lives.
  proj_log_func(m_ctx, this, &ProjContext::log);
  proj_log_level(m_ctx, PJ_LOG_ERROR);
}

ProjContext::~ProjContext() {
  proj_context_destroy(m_ctx);
}

void ProjContext::log(void* self, int level, const char* message) {
  if (level != PJ_LOG_ERROR || message == nullptr) return;
  std::string text = message;
  // PROJ prefixes the function that failed ("proj_create: ..."); the reason follows.
  for (const char* prefix : {"proj_create: ", "proj_create_from_wkt: ", "proj_identify: "})
    if (text.rfind(prefix, 0) == 0) text.erase(0, std::string(prefix).size());
  static_cast<ProjContext*>(self)->m_lastError = text;
}

// The swap empties the store, so an old error cannot explain a later failure.
std::string ProjContext::takeLastError() {
  std::string error;
  error.swap(m_lastError);
  return error;
}

}  // namespace qageocvt
