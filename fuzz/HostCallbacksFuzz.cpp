// The host's callbacks with arguments, as the JNI natives deliver them: the
// package name (initscale) and the AppLovin id (initscale1) arrive as Java
// strings (UTF-16, any code units, lone surrogates included) and are turned
// into UTF-8 the way the natives do; the banner height (resetviewscale) is any
// float. Each goes through the game thread's queue to the ad mediator's
// handler. The globals it sets hold exactly the converted text, which is
// valid UTF-8 and converts back; the stored view scale and the running
// scene's scale stay a usable scale (above 0, at most 1, finite).
//
// Input: byte 0 chooses the calls (bit 0 initscale, bit 1 initscale1, bit 2
// resetviewscale, bit 3 resetviewscale1 afterwards), bytes 1-4 the float, the
// rest two UTF-16 texts (native byte order), split at the middle.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "ads/AdNetwork.h"
#include "app/Display.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "engine/core/Director.h"
#include "engine/core/MainThread.h"
#include "engine/platform/UserDefault.h"
#include "host/api/HostCallbacks.h"
#include "host/jni/Utf16.h"

namespace {

bool usable(float s) { return std::isfinite(s) && s > 0.0f && s <= 1.0f; }

// Java's side of a text: the code units as they arrive in GetStringChars.
std::u16string units(const uint8_t* data, size_t size) {
  std::u16string out(size / 2, u'\0');
  if (!out.empty()) std::memcpy(&out[0], data, out.size() * 2);
  return out;
}

// The text the natives hand on; the checks every converted text passes.
std::string fromJava(const std::u16string& java) {
  std::string utf8 = host::Utf16ToUtf8(java);
  const std::u16string back = host::Utf8ToUtf16(utf8);
  if (back.size() != java.size()) std::abort();  // one unit per unit, a pair per pair
  for (size_t i = 0; i < java.size(); ++i)
    if (back[i] != java[i] && back[i] != u'\uFFFD') std::abort();
  if (host::Utf16ToUtf8(back) != utf8) std::abort();
  return utf8;
}

engine::Scene* setUp() {
  static engine::Scene* scene = [] {
    fuzzsupport::quietLog();
    engine::adoptGameThread();
    engine::UserDefault::setStorePath(fuzzsupport::scratchFolder() + "/store.sqlite");
    ResetGameState();
    ResetDisplayGlobals();
    CurscreenSize = engine::Size(1920, 1080);
    AdNetwork::connect();
    auto s = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(s);
    return s.get();
  }();
  return scene;
}

void frames(int n) {
  for (int i = 0; i < n; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Scene* scene = setUp();
  fuzzsupport::quietLog();
  if (size < 5) return 0;
  const uint8_t calls = data[0];
  float height;
  std::memcpy(&height, data + 1, sizeof height);
  const size_t rest = size - 5, half = rest / 2;
  const std::u16string name = units(data + 5, half), id = units(data + 5 + half, rest - half);

  std::string sentName, sentId;
  if (calls & 1) host::initscale(sentName = fromJava(name));
  if (calls & 2) host::initscale1(sentId = fromJava(id));
  if (calls & 4) host::resetviewscale(height);
  if (calls & 8) host::resetviewscale1();
  frames(1);  // the queue is drained at the frame's start
  if ((calls & 1) && CUR_PACKAGE_NAME != sentName) std::abort();
  if ((calls & 2) && CUR_APLOVIN_ID != sentId) std::abort();
  const float stored = store::getFloat("AdScaleRatio");
  if (stored != 0.0f && !usable(stored)) std::abort();  // 0: never stored
  frames(62);  // the squeeze takes a second
  if (!usable(scene->getScaleY()) || scene->getScaleX() != 1.0f) std::abort();
  // The next input starts from full size.
  host::resetviewscale1();
  frames(62);
  return 0;
}
