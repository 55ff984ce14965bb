/*
 * Finds out whether Qt would have a display by opening real socket connections to it. probeDisplay
 * reads the environment and picks an X11 or Wayland check. Each check turns the display name into
 * a socket path, or into a host and port, and one successful connect is enough. Nothing is sent
 * over the connection and no state is kept between calls.
 */
#include "ui/DisplayProbe.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/UniqueFd.h"

namespace qageocvt::ui {
namespace {

constexpr int kX11TcpPortBase = 6000;
constexpr const char* kX11SocketFolder = "/tmp/.X11-unix/X";

// An unset variable and an empty one give the same result, so callers need only test for empty.
std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// With abstract set, the name starts after a leading zero byte and its length counts no
// terminator. A file path counts its terminator. For "/tmp/.X11-unix/X0", 17 characters, both
// forms add 18 to the offset of sun_path. The zeroed address supplies the zero byte in either
// case, and a name that does not fit is refused, not cut.
bool connectUnix(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  if (path.size() + offset >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                             path.size() + (abstract ? 0 : 1));
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  return fd.valid() && ::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), length) == 0;
}

bool connectTcp(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
  bool connected = false;
  // A host can resolve to several addresses, IPv4 and IPv6 alike, so each is tried until one
  // accepts. The loop has no early return, which lets the list be freed in one place.
  for (addrinfo* a = found; a && !connected; a = a->ai_next) {
    UniqueFd fd(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
    connected = fd.valid() && ::connect(fd.get(), a->ai_addr, a->ai_addrlen) == 0;
  }
  ::freeaddrinfo(found);
  return connected;
}

bool waylandReachable(const std::string& display) {
  if (display.empty()) return false;
  if (display.front() == '/') return connectUnix(display, false);
  const std::string runtime = environment("XDG_RUNTIME_DIR");
  return !runtime.empty() && connectUnix(runtime + "/" + display, false);
}

}  // namespace

bool x11DisplayReachable(const std::string& display) {
  // The last colon splits the name, and strtol stops at the screen suffix: "host:1.0" gives host
  // "host", display 1 and TCP port 6001. The upper bound, 59535, keeps the port within 65535 and
  // also rejects the value strtol returns on overflow.
  const std::size_t colon = display.rfind(':');
  if (colon == std::string::npos || colon + 1 >= display.size()) return false;
  const std::string host = display.substr(0, colon);
  char* end = nullptr;
  const long number = std::strtol(display.c_str() + colon + 1, &end, 10);
  if (end == display.c_str() + colon + 1 || number < 0 || number > 65535 - kX11TcpPortBase)
    return false;
  if (host.empty() || host == "unix") {
    const std::string socket = kX11SocketFolder + std::to_string(number);
    return connectUnix(socket, false) || connectUnix(socket, true);
  }
  return connectTcp(host, kX11TcpPortBase + static_cast<int>(number));
}

DisplayProbe probeDisplay() {
  DisplayProbe probe;
  const std::string requested = environment("QT_QPA_PLATFORM");
  // Qt accepts a list with options, such as "wayland;xcb" or "xcb:option". Only the first name is
  // kept and probed.
  const std::string platform = requested.substr(0, requested.find_first_of(";:"));
  if (platform == "xcb") {
    probe.reachable = x11DisplayReachable(environment("DISPLAY"));
    if (!probe.reachable) probe.reason = "no X11 display can be reached (DISPLAY)";
    return probe;
  }
  if (platform.starts_with("wayland")) {
    probe.reachable =
        waylandReachable(environment("WAYLAND_DISPLAY").empty() ? std::string("wayland-0")
                                                                : environment("WAYLAND_DISPLAY"));
    if (!probe.reachable) probe.reason = "no Wayland display can be reached (WAYLAND_DISPLAY)";
    return probe;
  }
  if (!platform.empty()) {
    probe.reachable = true;  // offscreen, vnc, eglfs, ...: Qt's own business
    return probe;
  }
  // With no platform requested, X11 is tried before Wayland, and the winner is stored in platform
  // for the caller to pass on.
  if (x11DisplayReachable(environment("DISPLAY"))) {
    probe.reachable = true;
    probe.platform = "xcb";
  } else if (!environment("WAYLAND_DISPLAY").empty() &&
             waylandReachable(environment("WAYLAND_DISPLAY"))) {
    probe.reachable = true;
    probe.platform = "wayland";
  } else {
    probe.reason = "no display (neither DISPLAY nor WAYLAND_DISPLAY can be reached)";
  }
  return probe;
}

}  // namespace qageocvt::ui
