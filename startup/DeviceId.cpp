#include "startup/DeviceId.h"

#include <unistd.h>

#include "bridge/CommanBridge.h"
#include "host/api/HostServices.h"

namespace startup {

std::string SyncDeviceId() {
  // The desktop runner installs no host yet; until its desktop host exists,
  // the machine's name stands for the device (stable across launches like a
  // phone's id). With a host installed, the host's answer is the id.
  if (!host::hasHost()) {
    char name[256] = {0};
    if (gethostname(name, sizeof name - 1) == 0 && name[0] != '\0') return std::string("desktop-") + name;
    return "desktop";
  }
  return CommanBridge::getUniqueID();
}

}  // namespace startup
