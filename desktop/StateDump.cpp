/*
 * Gathers the director's scenes, the game and display globals, the stored user defaults and the
 * running scene's node tree into one JSON text, and writes it to a file. buildStateDump drives a
 * single writer through the sections in order, and writeNode recurses down the tree. Keys and
 * values must alternate strictly and each opened object or array must be closed, or the document
 * breaks. Strings go through str, which repairs bad bytes first.
 */
#include "desktop/StateDump.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <typeinfo>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "app/Display.h"
#include "app/GameState.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/OffscreenRenderer.h"

namespace desktop {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Text from the game may hold any bytes; the dump must stay valid JSON, so
// bytes that are not UTF-8 become '?'.
std::string validUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4
    // is 0xE, so 3. A stray continuation byte such as 0x80 gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
    // The length test stops a sequence cut off at the end of the string from being read past its
    // end.
    bool ok = n > 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 0x2;
    if (ok && n == 2 && c < 0xc2) ok = false;  // overlong
    if (ok) {
      out.append(s, i, n);
      i += n;
    } else {
      out += '?';
      // Only one byte is skipped, so good text after a broken lead byte survives: 0xC3 followed by
      // 'A' becomes "?A".
      ++i;
    }
  }
  return out;
}

void str(Writer& w, const std::string& s) {
  const std::string v = validUtf8(s);
  // Passing the size keeps text after an embedded NUL, which would otherwise end the string.
  w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
}

void key(Writer& w, const std::string& k) { str(w, k); }

void num(Writer& w, double v) {
  // JSON has no NaN or infinity, and the writer would emit no value for them, leaving a key
  // without one.
  if (std::isfinite(v)) {
    w.Double(v);
  } else {
    w.Null();
  }
}

void pair(Writer& w, float a, float b) {
  w.StartArray();
  num(w, a);
  num(w, b);
  w.EndArray();
}

// n must not be null. Children are written inside their parent's object, so the recursion goes as
// deep as the tree.
void writeNode(Writer& w, const engine::Node* n) {
  w.StartObject();
  key(w, "type");
  str(w, n->getTypeName());
  key(w, "class");
  str(w, className(n));
  key(w, "name");
  str(w, n->getName());
  key(w, "tag");
  w.Int(n->getTag());
  key(w, "z");
  w.Int(n->getLocalZOrder());
  std::vector<std::pair<std::string, std::string>> facts;
  // These facts land beside the fixed keys in the same object, so a fact named "size", for
  // example, would appear twice.
  n->describe(facts);
  for (const auto& f : facts) {
    key(w, f.first);
    str(w, f.second);
  }
  // A node's position is relative to its parent, so the parent converts it; a root's position is
  // used as it is.
  const engine::Vec2 world =
      n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
  key(w, "position");
  pair(w, world.x, world.y);
  key(w, "size");
  pair(w, n->getContentSize().width, n->getContentSize().height);
  key(w, "scale");
  pair(w, n->getScaleX(), n->getScaleY());
  key(w, "rotation");
  num(w, n->getRotation());
  key(w, "opacity");
  w.Int(n->getOpacity());
  key(w, "visible");
  w.Bool(n->isVisible());
  if (n->getChildrenCount() > 0) {
    key(w, "children");
    w.StartArray();
    for (const auto& c : n->getChildren()) writeNode(w, c.get());
    w.EndArray();
  }
  w.EndObject();
}

// Writes the value in its stored type, but falls back to the raw text when it does not parse
// completely: an Integer holding "12a" is dumped as the string "12a".
void writeStoreValue(Writer& w, const engine::UserDefault::Entry& e) {
  using T = engine::UserDefault::Type;
  char* end = nullptr;
  switch (e.type) {
    case T::Bool:
      w.Bool(e.value == "true");
      return;
    case T::Integer: {
      const long long v = std::strtoll(e.value.c_str(), &end, 10);
      // Empty text also leaves end at the terminator, so it needs its own test or it would be
      // dumped as 0.
      if (end && *end == '\0' && !e.value.empty()) {
        w.Int64(v);
        return;
      }
      break;
    }
    case T::Float:
    case T::Double: {
      const double v = std::strtod(e.value.c_str(), &end);
      if (end && *end == '\0' && !e.value.empty() && std::isfinite(v)) {
        w.Double(v);
        return;
      }
      break;
    }
    case T::String:
      break;
  }
  str(w, e.value);
}

}  // namespace

std::string className(const engine::Node* node) {
  if (!node) return std::string();
  const char* mangled = typeid(*node).name();
  int status = 0;
  // With a null buffer the demangler allocates the result with malloc, so it must be copied into
  // out before the free below. On failure the mangled name is used instead.
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : mangled;
  std::free(d);
  const std::string anon = "(anonymous namespace)::";
  // Removes every occurrence, not just a leading one: "desktop::(anonymous namespace)::Foo"
  // becomes "desktop::Foo".
  for (size_t p; (p = out.find(anon)) != std::string::npos;) out.erase(p, anon.size());
  return out;
}

std::string screenName(const engine::Node* scene) {
  if (!scene) return std::string();
  for (const auto& c : scene->getChildren()) {
    const std::string n = className(c.get());
    // rfind with position 0 tests only the start of the name, so "engine::" further inside, as in
    // a template argument, does not count.
    if (n.rfind("engine::", 0) != 0) return n;
  }
  return className(scene);
}

std::string buildStateDump(double gameSeconds, unsigned long long frames) {
  rapidjson::StringBuffer buf;
  Writer w(buf);
  w.StartObject();

  key(w, "time");
  w.StartObject();
  key(w, "game_seconds");
  num(w, gameSeconds);
  key(w, "frames");
  w.Uint64(frames);
  w.EndObject();

  engine::Director* d = engine::Director::getInstance();
  key(w, "scenes");
  w.StartArray();
  for (const auto& s : d->getSceneStack()) str(w, screenName(s.get()));
  w.EndArray();

  key(w, "globals");
  w.StartObject();
  for (const auto& kv : DescribeGameState()) {
    key(w, kv.first);
    str(w, kv.second);
  }
  // Nested in "globals", which is still open here; the two EndObject calls after the last value
  // close "display" and then "globals".
  key(w, "display");
  w.StartObject();
  key(w, "designResolutionSize");
  pair(w, designResolutionSize.width, designResolutionSize.height);
  key(w, "CurscreenSize");
  pair(w, CurscreenSize.width, CurscreenSize.height);
  key(w, "screenSize");
  pair(w, screenSize.width, screenSize.height);
  key(w, "designResolutionScale");
  num(w, designResolutionScale);
  key(w, "deviceResolutionScale");
  num(w, deviceResolutionScale);
  key(w, "ViewResolutionSize");
  pair(w, ViewResolutionSize.width, ViewResolutionSize.height);
  key(w, "BackgroundScale");
  num(w, BackgroundScale);
  key(w, "GameLayerPositionX");
  num(w, GameLayerPositionX);
  key(w, "GameLayerPositionY");
  num(w, GameLayerPositionY);
  key(w, "LongdeviceScaleXDiff");
  num(w, LongdeviceScaleXDiff);
  key(w, "LongdeviceScaleYDiff");
  num(w, LongdeviceScaleYDiff);
  key(w, "SpriteScale");
  num(w, SpriteScale);
  w.EndObject();
  w.EndObject();

  key(w, "store");
  w.StartObject();
  for (const auto& e : engine::UserDefault::getInstance().allEntries()) {
    key(w, e.key);
    writeStoreValue(w, e);
  }
  w.EndObject();

  key(w, "nodes");
  // Only the running scene's tree is written; other scenes on the stack appear by name alone.
  // Without a running scene the value is null, so the key is still present.
  if (engine::Scene* s = d->getRunningScene()) {
    writeNode(w, s);
  } else {
    w.Null();
  }
  w.EndObject();
  return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

bool writeStateDump(const std::string& path, double gameSeconds, unsigned long long frames) {
  if (!engine::makeParentDirectories(path)) return false;
  // The text is complete before the file is opened, because opening truncates whatever an earlier
  // dump left there.
  const std::string text = buildStateDump(gameSeconds, frames);
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
  // Closing flushes the buffered text, so the check below also catches a write that fails late,
  // such as on a full disk, as well as a failed open.
  f.close();
  if (!f) {
    engine::log("dump: cannot write %s", path.c_str());
    return false;
  }
  return true;
}

}  // namespace desktop
