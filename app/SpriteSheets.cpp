/*
 * Adds each catalogued sheet to the shared frame cache, then publishes that cache through the
 * global `spritecache`.
 */
#include "app/SpriteSheets.h"

#include "app/GameState.h"
#include "app/resources/ResourceCatalog.h"
#include "engine/render/SpriteFrameCache.h"

void LoadAllSpriteSheets() {
  auto* cache = engine::SpriteFrameCache::getInstance();
  for (const auto& sheet : resources::spriteSheets()) cache->addSpriteFramesWithFile(sheet.name);
  spritecache = cache;
}
