#pragma once
// The device id the server sync sends: the host's id of this device. The one
// place the sync asks for it.
#include <functional>
#include <string>

namespace startup {

// The device id; empty when the host has none (the update is then not sent).
std::string SyncDeviceId();

// Replaces where the id comes from (tests: an empty id, a hostile one);
// nullptr restores the host's.
void SetSyncDeviceIdSource(std::function<std::string()> source);

}  // namespace startup
