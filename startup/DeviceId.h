#pragma once
// The device id the server sync sends: the host's id of this device
// (CommanBridge::getUniqueID). The one place the sync asks for it.
#include <string>

namespace startup {

// The device id; empty when the host has none (the update is then not sent).
std::string SyncDeviceId();

}  // namespace startup
