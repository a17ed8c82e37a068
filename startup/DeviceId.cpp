/*
 * Passes on the id the host bridge returns, without caching it.
 */
#include "startup/DeviceId.h"

#include "bridge/CommanBridge.h"

namespace startup {

std::string SyncDeviceId() { return CommanBridge::getUniqueID(); }

}  // namespace startup
