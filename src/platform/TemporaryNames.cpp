#include "platform/TemporaryNames.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace qageocvt {
namespace {

// More than any program here holds open at once (a shapefile set is five).
constexpr std::size_t kPlaces = 64;

std::atomic<const char*> g_names[kPlaces];

}  // namespace

bool publishTemporaryName(const char* name) {
  for (std::atomic<const char*>& place : g_names) {
    const char* empty = nullptr;
    if (place.compare_exchange_strong(empty, name)) return true;
  }
  return false;
}

void withdrawTemporaryName(const char* name) {
  for (std::atomic<const char*>& place : g_names) {
    const char* expected = name;
    if (place.compare_exchange_strong(expected, nullptr)) return;
  }
}

void removePublishedTemporaries() {
  for (std::atomic<const char*>& place : g_names)
    if (const char* name = place.load(); name != nullptr && *name != '\0') ::unlink(name);
}

}  // namespace qageocvt
