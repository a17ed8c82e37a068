/*
 * Builds the store, developer and support-mail links from configurable parts. An unusable part
 * makes the whole link an empty string, which the bridge treats as no link. Host and mailbox are
 * checked character by character, while the developer name may hold any text because it is
 * percent-encoded.
 */
#include "bridge/Links.h"

#include <cstdio>

namespace {

// Explicit ranges keep the test independent of the locale and valid for negative char values,
// unlike std::isalnum.
bool isAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

std::string UsableStoreHost(const std::string& storeHost) {
  std::string h = storeHost;
  while (!h.empty() && h.back() == '/') h.pop_back();
  size_t start = 0;
  if (startsWith(h, "https://")) {
    start = 8;
  } else if (startsWith(h, "http://")) {
    start = 7;
  } else {
    return "";
  }
  if (start == h.size()) return "";
  bool colon = false;
  for (size_t i = start; i < h.size(); ++i) {
    const char c = h[i];
    // One colon is accepted, with at least one character on each side; after it only digits pass.
    if (c == ':' && !colon && i > start && i + 1 < h.size()) {
      colon = true;
    } else if (colon ? !(c >= '0' && c <= '9') : !(isAlnum(c) || c == '.' || c == '-')) {
      return "";
    }
  }
  return h;
}

bool IsUsableMailbox(const std::string& mailbox) {
  // 254 bytes is the longest address mail can carry.
  if (mailbox.size() > 254) return false;
  const size_t at = mailbox.find('@');
  if (at == std::string::npos || at == 0 || at + 1 == mailbox.size()) return false;
  for (size_t i = 0; i < mailbox.size(); ++i) {
    const char c = mailbox[i];
    if (i == at) continue;
    const bool ok = i < at ? (isAlnum(c) || c == '.' || c == '_' || c == '+' || c == '-')
                           : (isAlnum(c) || c == '.' || c == '-');
    if (!ok) return false;  // a second '@' fails here too
  }
  return true;
}

std::string PercentEncode(const std::string& text) {
  std::string out;
  // The unsigned type matters: a negative char would widen to eight hex digits and overrun the
  // three that buf can hold. A space becomes %20, and byte 0xC3 becomes %C3.
  for (unsigned char c : text) {
    if (isAlnum(char(c)) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += char(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return out;
}

std::string GamePageLink(const std::string& storeHost) {
  const std::string host = UsableStoreHost(storeHost);
  if (host.empty()) return "";
  return host + "/store/apps/details?id=" + kPackageIdentifier;
}

std::string DeveloperPageLink(const std::string& storeHost, const std::string& developerName) {
  const std::string host = UsableStoreHost(storeHost);
  if (host.empty() || developerName.empty()) return "";
  return host + "/store/apps/developer?id=" + PercentEncode(developerName);
}

std::string SupportMailLink(const std::string& mailbox) {
  if (!IsUsableMailbox(mailbox)) return "";
  char buf[512];
  std::snprintf(buf, sizeof buf, "mailto:to=%s?cc=&subject=%s Review &body=Write us your valuable review",
                mailbox.c_str(), kProductName);
  return buf;
}
