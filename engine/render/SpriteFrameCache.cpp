/*
 * Reads sprite-sheet property lists into named frames that are looked up later. load finds the
 * plist, checks its format, settles on a texture, then turns each description into a frame with
 * readFrame and checks it against the texture's bounds. A failure before the frames are reached
 * gives up the whole sheet, while a broken description costs only that frame. Two sets of plist
 * names keep a sheet from being read twice until removeSpriteFrames clears them along with the
 * frames.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

// Parses the numbers of "{a,b}" or "{{a,b},{c,d}}"; false unless exactly
// `count` numbers are found and nothing else but braces, commas and blanks.
bool parseNumbers(const std::string& s, float* out, int count) {
  int n = 0;
  const char* p = s.c_str();
  while (*p) {
    // Braces and commas only separate here; their placement is not checked, so "{{1,2},{3,4}}" and
    // "1 2 3 4" both give four numbers.
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
      ++p;
      continue;
    }
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // Rejects text that is no number, one number too many, and the inf and nan that strtod
    // accepts. The count is tested before the write, so out is not overrun.
    if (end == p || n >= count || !std::isfinite(v)) return false;
    out[n++] = static_cast<float>(v);
    p = end;
  }
  return n == count;
}

// Like parsePoint and parseSize, writes its result only once the whole text has parsed; on failure
// the caller's value stands.
bool parseRect(const Value& v, Rect& r) {
  float f[4];
  if (v.type() != Value::Type::String || !parseNumbers(v.asString(), f, 4)) return false;
  r = Rect(f[0], f[1], f[2], f[3]);
  return true;
}

bool parsePoint(const Value& v, Vec2& p) {
  float f[2];
  if (v.type() != Value::Type::String || !parseNumbers(v.asString(), f, 2)) return false;
  p = Vec2(f[0], f[1]);
  return true;
}

bool parseSize(const Value& v, Size& s) {
  Vec2 p;
  if (!parsePoint(v, p)) return false;
  s = Size(p.x, p.y);
  return true;
}

// Keeps the slash so a file name can be appended directly: "ui/a.plist" gives "ui/", and a bare
// name gives an empty string.
std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One description as read, before it is checked against the texture. The size in rect is the image
// as shown, not as stored.
struct FrameDesc {
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size original;
};

// One frame description of the given format; false when a field is broken.
bool readFrame(const ValueMap& d, int format, FrameDesc& f) {
  // When the key is absent or holds no number, out keeps its value, which the optional fields
  // below use for their defaults.
  auto num = [&](const char* k, float& out) {
    auto it = d.find(k);
    if (it == d.end()) return false;
    const Value::Type t = it->second.type();
    if (t != Value::Type::Integer && t != Value::Type::Real) return false;
    out = static_cast<float>(it->second.asDouble());
    return std::isfinite(out);
  };
  // A missing key gives a shared empty value, so callers need no separate test for presence.
  auto get = [&](const char* k) -> const Value& {
    static const Value none;
    auto it = d.find(k);
    return it == d.end() ? none : it->second;
  };
  switch (format) {
    case 0:
    case 1: {
      float x, y, w, h;
      if (!num("x", x) || !num("y", y) || !num("width", w) || !num("height", h)) return false;
      f.rect = Rect(x, y, w, h);
      // These fields are optional, so num's result is ignored: without them the frame is untrimmed
      // and centred.
      float ox = 0, oy = 0, sw = w, sh = h;
      num("offsetX", ox);
      num("offsetY", oy);
      num("originalWidth", sw);
      num("originalHeight", sh);
      f.offset = Vec2(ox, oy);
      f.original = Size(std::abs(sw), std::abs(sh));
      return true;
    }
    case 2:
      if (!parseRect(get("frame"), f.rect)) return false;
      f.rotated = get("rotated").asBool(false);
      // An absent optional field takes its default, but one that is present and malformed rejects
      // the frame.
      if (!get("offset").isNull() && !parsePoint(get("offset"), f.offset)) return false;
      if (get("sourceSize").isNull()) {
        f.original = f.rect.size;
      } else if (!parseSize(get("sourceSize"), f.original)) {
        return false;
      }
      return true;
    case 3: {
      if (!parseRect(get("textureRect"), f.rect)) return false;
      f.rotated = get("textureRotated").asBool(false);
      if (!get("spriteOffset").isNull() && !parsePoint(get("spriteOffset"), f.offset)) return false;
      // spriteSize, when given, replaces the size from textureRect, which then supplies only the
      // origin.
      Size shown = f.rect.size;
      if (!get("spriteSize").isNull() && !parseSize(get("spriteSize"), shown)) return false;
      f.rect.size = shown;
      if (get("spriteSourceSize").isNull()) {
        f.original = shown;
      } else if (!parseSize(get("spriteSourceSize"), f.original)) {
        return false;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return &cache;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
  return load(plist, std::string(), false);
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                              const std::string& textureFile) {
  return load(plist, textureFile, true);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
  return loadedSheets_.count(plist) > 0;
}

int SpriteFrameCache::load(const std::string& plist, const std::string& textureGivenName,
                           bool textureGiven) {
  // Returning 0 does not by itself mean failure: a sheet already loaded gives it too. The key is
  // the plist name as passed in, so asking again with another texture file changes nothing.
  if (loadedSheets_.count(plist) || failedSheets_.count(plist)) return 0;
  // A sheet that failed is not read again (its log line stays the only one).
  struct MarkFailed {
    // The destructor runs on each return below and records the sheet as failed unless ok was set,
    // so an early return needs no bookkeeping of its own. Both references outlive the guard.
    std::set<std::string>& failed;
    const std::string& name;
    bool ok = false;
    ~MarkFailed() { if (!ok) failed.insert(name); }
  } mark{failedSheets_, plist};
  FileUtils& fu = FileUtils::getInstance();
  const std::string sheetPath = fu.fullPathForFilename(plist);
  if (sheetPath.empty()) {
    logOnce("sheet:missing:" + plist, "sprite sheet %s: not found; skipped", plist.c_str());
    return 0;
  }
  const ValueMap root = fu.getValueMapFromFile(sheetPath);
  auto framesIt = root.find("frames");
  if (framesIt == root.end() || !framesIt->second.isMap()) {
    logOnce("sheet:broken:" + plist, "sprite sheet %s: no \"frames\" dictionary; skipped",
            plist.c_str());
    return 0;
  }
  const Value meta = root.count("metadata") ? root.at("metadata") : Value();
  // A sheet that states no format is read as format 0.
  const int format = meta["format"].asInt(0);
  if (format < 0 || format > 3) {
    logOnce("sheet:format:" + plist, "sprite sheet %s: unknown format %d; skipped", plist.c_str(),
            format);
    return 0;
  }

  // The texture: named by the caller, by the sheet, or the plist's own name.
  std::string texName = textureGivenName;
  if (!textureGiven) {
    texName = meta["textureFileName"].asString();
    if (texName.empty()) texName = meta["realTextureFileName"].asString();
    if (texName.empty()) {
      const size_t dot = plist.find_last_of('.');
      // "ui/menu.plist" gives "menu.png"; the folder is dropped because the lookup below adds the
      // sheet's own.
      texName = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
      const size_t slash = texName.find_last_of('/');
      if (slash != std::string::npos) texName = texName.substr(slash + 1);
    }
    // A name read from the sheet stays inside the resource folders.
    if (!FileUtils::isSafeRelativeName(texName)) {
      logOnce("sheet:texname:" + plist,
              "sprite sheet %s: refused texture name outside the resource folders; skipped",
              plist.c_str());
      return 0;
    }
  }
  Texture* texture = nullptr;
  const std::string beside = directoryOf(sheetPath) + texName;
  // Only a name taken from the sheet is tried beside the plist; a name from the caller goes
  // straight to the texture cache.
  if (!textureGiven && texName[0] != '/' && fu.isFileExist(beside)) {
    texture = TextureCache::getInstance().addPackedImage(beside);
  } else {
    texture = TextureCache::getInstance().addPackedImage(texName);
  }
  if (!texture) {
    logOnce("sheet:texture:" + plist, "sprite sheet %s: texture %s missing or unreadable; skipped",
            plist.c_str(), texName.c_str());
    return 0;
  }

  const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
  // A packed sheet gives each stored rectangle a part of its own (frames that
  // share a rectangle share it), so a frame drawn unpacks that frame only.
  std::map<std::vector<int>, RefPtr<Texture>> parts;
  int added = 0, broken = 0;
  for (const auto& kv : framesIt->second.asMap()) {
    FrameDesc f;
    if (!kv.second.isMap() || !readFrame(kv.second.asMap(), format, f)) {
      ++broken;
      continue;
    }
    // The sides as stored: a rotated 30 x 50 frame needs 50 x 30 texels.
    const float sw = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float sh = f.rotated ? f.rect.size.width : f.rect.size.height;
    // Touching the edge is allowed: x = 96 with 32 texels just fits a texture 128 wide.
    if (f.rect.origin.x < 0 || f.rect.origin.y < 0 || f.rect.size.width <= 0 ||
        f.rect.size.height <= 0 || f.rect.origin.x + sw > tw || f.rect.origin.y + sh > th) {
      ++broken;
      continue;
    }
    // A rectangle not on whole texels draws from the whole texture.
    Texture* source = texture;
    // Converted after the bounds check, so the values are within the texture's size. A fraction is
    // lost here, and the comparison below notices it.
    const int x = int(f.rect.origin.x), y = int(f.rect.origin.y), w = int(sw), h = int(sh);
    if (texture->isPacked() && float(x) == f.rect.origin.x && float(y) == f.rect.origin.y && float(w) == sw &&
        float(h) == sh) {
      // The first frame on a rectangle makes the part and later ones reuse it. The map goes away
      // with this call, and the frames keep their parts alive. If no part can be made, the frame
      // draws from the whole texture.
      RefPtr<Texture>& part = parts[{x, y, w, h}];
      if (!part) part = Texture::createPart(texture, x, y, w, h);
      if (part) source = part.get();
    }
    RefPtr<SpriteFrame> frame = SpriteFrame::create(source, f.rect, f.rotated, f.offset, f.original);
    // create named the frame after its texture; the sheet's own key replaces that.
    frame->setName(kv.first);
    // A frame of the same name from an earlier sheet is replaced in the cache.
    frames_[kv.first] = frame;
    ++added;
  }
  if (broken > 0)
    log("sprite sheet %s: %d broken frame description(s) skipped", plist.c_str(), broken);
  // Counts as loaded even when some descriptions were broken.
  loadedSheets_.insert(plist);
  mark.ok = true;
  return added;
}

// Files the frame under `name` and leaves the frame's own name as it is, so the two may differ.
void SpriteFrameCache::addSpriteFrame(RefArg<SpriteFrame> frame, const std::string& name) {
  if (!frame) return;
  frames_[name].reset(frame);
}

// The pointer is borrowed: a caller that keeps the frame beyond its removal from the cache needs
// its own RefPtr.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  SpriteFrame* f = findSpriteFrame(name);
  if (!f) logOnce("frame:missing:" + name, "sprite frame not found: %s", name.c_str());
  return f;
}

// The sheet stays marked as loaded, so adding the same plist again does not bring the frame back.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

// Forgetting the sheets as well lets them be read again, including those that failed.
void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  loadedSheets_.clear();
  failedSheets_.clear();
}

}  // namespace engine
