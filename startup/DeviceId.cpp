#include "startup/DeviceId.h"

#include <unistd.h>

namespace startup {
namespace {

std::function<std::string()>& source() {
  static std::function<std::string()> s;
  return s;
}

// Stands in for the host's device id until the host boundary provides it:
// the machine's name, stable across launches like a phone's id.
std::string hostDeviceId() {
  char name[256] = {0};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "desktop";
  return std::string("desktop-") + name;
}

}  // namespace

std::string SyncDeviceId() { return source() ? source()() : hostDeviceId(); }

void SetSyncDeviceIdSource(std::function<std::string()> s) { source() = std::move(s); }

}  // namespace startup
