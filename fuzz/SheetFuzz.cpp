// Sprite-sheet property lists: any bytes add frames or are skipped with a log
// line, and every frame added can be made into a sprite and drawn (rotated,
// trimmed, offset) without reading outside its texture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  fuzzsupport::quietLog();
  static OffscreenRenderer* target = [] {
    FileUtils::getInstance().setSearchPaths({fuzzsupport::scratchFolder()});
    // "sheet.png": 64 x 32 pixels, in the cache under its name (sheets that
    // name another texture find none and are skipped).
    std::vector<uint8_t> pixels(64 * 32 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
    TextureCache::getInstance().addTexture("sheet.png", Texture::createFromRGBA(pixels.data(), 64, 32, "sheet.png"));
    return new OffscreenRenderer(48, 48);
  }();
  fuzzsupport::writeScratch("fuzz.plist", data, size);
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("fuzz.plist");
  // The frames the sheet names, as the game would then ask for them (the
  // cache holds only this sheet's: it is emptied after each input).
  const ValueMap root = parsePlistString(fuzzsupport::text(data, size), "fuzz");
  int drawn = 0;
  for (const auto& kv : Value(root)["frames"].asMap()) {
    if (!cache->findSpriteFrame(kv.first)) continue;
    RefPtr<Sprite> s = Sprite::createWithSpriteFrameName(kv.first);
    s->setPosition(Vec2(24, 24));
    target->render(s.get());
    if (++drawn == 8) break;
  }
  cache->removeSpriteFrames();
  return 0;
}
