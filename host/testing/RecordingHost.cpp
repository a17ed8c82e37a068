/*
 * Stores each call in a list before its answer is given, so a call to a missing method still
 * leaves an entry.
 */
#include "host/testing/RecordingHost.h"

#include <memory>

namespace host {

RecordingHost& RecordingHost::install() {
  auto h = std::make_unique<RecordingHost>();
  // Taken before the move, which leaves h null while the object keeps its address.
  RecordingHost& ref = *h;
  installHost(std::move(h));
  return ref;
}

std::vector<std::string> RecordingHost::callNames() const {
  std::vector<std::string> names;
  for (const Call& c : calls_) {
    std::string n = methodInfo(c.method).name;
    if (c.method == Method::sharePhoto) n += "(" + c.argument + ")";
    names.push_back(n);
  }
  return names;
}

bool RecordingHost::record(Method m, const std::string& argument) {
  // Read at call time, so a later setMissing does not alter entries already recorded.
  const bool found = !missing_[static_cast<int>(m)];
  calls_.push_back({m, argument, found});
  return found;
}

std::optional<std::string> RecordingHost::getUniqueID() { return answer(Method::getUniqueID, uniqueId_); }
// Empty when the method is missing, which a test can tell apart from false, the offline answer.
std::optional<bool> RecordingHost::isConnected() { return answer(Method::isConnected, connected_); }
std::optional<bool> RecordingHost::showAdmobInterstitial() {
  return answer(Method::showAdmobInterstitial, interstitial_);
}
std::optional<bool> RecordingHost::showAdmobRewardAd() { return answer(Method::showAdmobRewardAd, reward_); }

}  // namespace host
