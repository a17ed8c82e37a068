// The settings file: any text is applied line by line or refused by line; the
// values read back stay within their declared ranges and reach the platform.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::quietLog();
  engine::Settings& s = engine::Settings::getInstance();
  static const bool declared = [&s] {
    // Keys of the shapes the game declares: free text and a bounded number.
    s.declare("server.base_url", "https://example.invalid");
    s.declareWholeNumber("ads.interstitial_seconds", "60", 0, 86400);
    return true;
  }();
  (void)declared;
  s.loadString(fuzzsupport::text(data, size), "fuzz.conf");
  const long long n = s.getWholeNumber("ads.interstitial_seconds");
  if (n < 0 || n > 86400 || s.httpConnectTimeoutMs() < 1 || s.httpTotalTimeoutMs() < 1 ||
      s.httpMaxResponseBytes() < 1)
    std::abort();
  volatile size_t sink = s.get("server.base_url").size() + s.caFile().size() + s.seed() + s.storePath().size();
  (void)sink;
  engine::HttpClient& http = engine::HttpClient::getInstance();
  http.setConnectTimeoutMs(s.httpConnectTimeoutMs());
  http.setTotalTimeoutMs(s.httpTotalTimeoutMs());
  http.setMaxResponseBytes(s.httpMaxResponseBytes());
  s.reset();
  return 0;
}
