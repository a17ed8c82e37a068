// The JVM test's window into the running game: Probe.call(command) runs one
// command on the game thread and answers in text. Linked only into the test's
// build of the library.
#include <jni.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdNetwork.h"
#include "app/GameState.h"
#include "app/Store.h"
#include "bridge/CommanBridge.h"
#include "engine/core/Director.h"
#include "engine/core/MainThread.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/Device.h"
#include "host/api/HostCallbacks.h"
#include "host/api/HostServices.h"
#include "host/jni/JniHost.h"

namespace {

using engine::Director;

// Filled by the listeners from listen() and emptied by the "events" command. It has no lock, so
// both have to run on the same thread.
std::vector<std::string> g_events;

// The three overloads keep apart what the host said: "missing" when the method was not found,
// "true" or "false" for an answer, and "called" for a method that returns nothing.
std::string text(const std::optional<std::string>& r) { return r ? *r : "missing"; }
std::string text(const std::optional<bool>& r) { return r ? (*r ? "true" : "false") : "missing"; }
std::string text(bool found) { return found ? "called" : "missing"; }

// Calls one host method by its name. Only sharePhoto uses arg.
std::string callHost(const std::string& name, const std::string& arg) {
  host::HostServices& h = host::hostServices();
  if (name == "getUniqueID") return text(h.getUniqueID());
  if (name == "isConnected") return text(h.isConnected());
  if (name == "showExitPop") return text(h.showExitPop());
  if (name == "showLoadingBar") return text(h.showLoadingBar());
  if (name == "sharePhoto") return text(h.sharePhoto(arg));
  if (name == "showNetworkErrorMessage") return text(h.showNetworkErrorMessage());
  if (name == "checkAPP") return text(h.checkAPP());
  if (name == "showAdmobInterstitial") return text(h.showAdmobInterstitial());
  if (name == "showAdmobRewardAd") return text(h.showAdmobRewardAd());
  if (name == "ShowAdmobBannerAdShow") return text(h.ShowAdmobBannerAdShow());
  if (name == "HideAdmobBannerAdShow") return text(h.HideAdmobBannerAdShow());
  return "unknown host method " + name;
}

// Rounds to whole units, so that the test can compare texts: 99.6 and 200.2 become "100,200".
std::string point(const engine::Touch& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f,%.0f", double(t.getLocation().x), double(t.getLocation().y));
  return buf;
}

// Records input on the scene running now. The listeners hang on a node of that scene, so another
// scene needs a new "listen", and a second one on the same scene records each event twice. Without
// a running scene nothing is added.
void listen() {
  engine::Scene* scene = Director::getInstance()->getRunningScene();
  if (!scene) return;
  auto node = engine::Node::create();
  scene->addChild(node.get(), 10000);
  auto touches = engine::EventListenerTouchAllAtOnce::create();
  auto record = [](const char* phase) {
    // Keeps only the pointer to phase, which is enough because the callers pass string literals.
    return [phase](const std::vector<engine::Touch>& ts) {
      for (const auto& t : ts) g_events.push_back(std::string(phase) + " " + point(t));
    };
  };
  touches->onTouchesBegan = record("began");
  touches->onTouchesMoved = record("moved");
  touches->onTouchesEnded = record("ended");
  touches->onTouchesCancelled = record("cancelled");
  auto keys = engine::EventListenerKeyboard::create();
  keys->onKeyPressed = [](engine::KeyCode k) {
    g_events.push_back(k == engine::KeyCode::Back ? "pressed back" : "pressed other");
  };
  keys->onKeyReleased = [](engine::KeyCode k) {
    g_events.push_back(k == engine::KeyCode::Back ? "released back" : "released other");
  };
  auto* events = Director::getInstance()->getEventDispatcher();
  events->addEventListenerWithSceneGraphPriority(touches, node.get());
  events->addEventListenerWithSceneGraphPriority(keys, node.get());
}

// Returns the index in the callback table, which is also the enum value, or -1 for an unknown
// name.
int callbackIndex(const std::string& name) {
  for (int i = 0; i < host::kCallbackCount; ++i)
    if (name == host::callbackTable()[i].name) return i;
  return -1;
}

// The first word picks the command, a and b are the next two words, and rest is the whole text
// after the first space. For "share hello big world" a is "hello" and rest is "hello big world",
// so a shared text keeps its spaces.
std::string run(const std::string& command) {
  std::istringstream in(command);
  std::string verb, a, b;
  in >> verb;
  std::string rest;
  // A command of one word has no rest; without the check, substr() would start past the end and
  // throw.
  if (command.size() > verb.size() + 1) rest = command.substr(verb.size() + 1);
  in >> a >> b;
  if (verb == "thread") return engine::isGameThread() ? "game" : "other";
  if (verb == "uniqueId") return CommanBridge::getUniqueID();
  // The comma runs the call, which has no result to report, and then returns "ok".
  if (verb == "exitDialog") return CommanBridge::showExitDialog(), "ok";
  if (verb == "share") return CommanBridge::openShareSheet(rest.c_str()), "ok";
  if (verb == "rate") return CommanBridge::giveRate(), "ok";
  if (verb == "contact") return CommanBridge::contactUs(), "ok";
  if (verb == "moreApps") return CommanBridge::showMoreApps(), "ok";
  // Cuts the method name off as well: "host sharePhoto hi there" passes "hi there" to sharePhoto.
  if (verb == "host") return callHost(a, rest.size() > a.size() + 1 ? rest.substr(a.size() + 1) : "");
  if (verb == "opener") return engine::Device::setOpener(a), "ok";
  if (verb == "set") {
    const bool on = b == "1";
    auto& audio = engine::AudioEngine::getInstance();
    // The flag and the volume change together. Switched off, music goes to 0 but effects only down
    // to 0.001.
    if (a == "music") isMusicOn = on, audio.setBackgroundMusicVolume(on ? bg_sound_volume : 0.0f);
    else if (a == "sound") isSoundOn = on, audio.setEffectsVolume(on ? effect_sound_volume : 0.001f);
    else if (a == "share") isShareRunning = on;
    else if (a == "review") store::setInt("isReviewCancle", on ? 1 : 0);
    else return "unknown switch " + a;
    return "ok";
  }
  if (verb == "state") {
    auto& audio = engine::AudioEngine::getInstance();
    char buf[128];
    // Three decimals, so that effects switched off show as 0.001 and not as zero.
    std::snprintf(buf, sizeof buf, "music=%.3f effects=%.3f share=%d review=%d",
                  double(audio.getBackgroundMusicVolume()), double(audio.getEffectsVolume()), isShareRunning ? 1 : 0,
                  store::getInt("isReviewCancle"));
    return buf;
  }
  if (verb == "listen") return listen(), "ok";
  if (verb == "events") {
    std::string out;
    // Joins the events with ";", as in "began 100,200;ended 100,200", and then clears them, so
    // each one is reported once.
    for (const auto& e : g_events) out += (out.empty() ? "" : ";") + e;
    g_events.clear();
    return out;
  }
  if (verb == "count") {
    const int i = callbackIndex(a);
    return i < 0 ? "unknown callback " + a : std::to_string(host::appliedCount(host::Callback(i)));
  }
  if (verb == "handled") {
    const int i = callbackIndex(a);
    // An unknown name also answers "no", unlike "count", which names it in its reply.
    return i >= 0 && host::hasHandler(host::Callback(i)) ? "yes" : "no";
  }
  if (verb == "ads") {
    if (a == "showRewardAd") return AdNetwork::showRewardAd(), "ok";
    if (a == "showFullAd") return AdNetwork::showFullAd(), "ok";
    if (a == "state") {
      return "reward=" + std::to_string(AdNetwork::getInstance()->rewardAdState) + " package=" + CUR_PACKAGE_NAME +
             " applovin=" + CUR_APLOVIN_ID;
    }
    return "unknown ads command " + a;
  }
  if (verb == "scenes") return std::to_string(Director::getInstance()->getSceneCount());
  return "unknown command " + verb;
}

}  // namespace

// The JVM finds this by its exported name, which spells out the package, class and method;
// renaming any of them in Java means renaming it here. The command runs on the thread that calls,
// and the "thread" command tells which one that is.
extern "C" JNIEXPORT jstring JNICALL Java_org_marigold_reels_test_Probe_call(JNIEnv* env, jclass, jstring command) {
  return host::NewJavaString(env, run(host::FromJavaString(env, command)));
}
