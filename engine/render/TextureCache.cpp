/*
 * Loads textures by name and keeps a reference to each in one process-wide map. Both add methods
 * share one path: exact key, resolved path, remembered failures, then the file itself, so decoding
 * comes last. Callers get raw pointers, which the map keeps alive until the entry is replaced or
 * removed.
 */
#include "engine/render/TextureCache.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
  static TextureCache cache;
  return cache;
}

Texture* TextureCache::addImage(const std::string& name) { return add(name, false); }

Texture* TextureCache::addPackedImage(const std::string& name) { return add(name, true); }

Texture* TextureCache::add(const std::string& name, bool packed) {
  if (name.empty()) {
    logOnce("texture:empty", "image: empty file name");
    return nullptr;
  }
  // Matches keys given to addTexture as well as full paths, with no file lookup.
  auto direct = textures_.find(name);
  if (direct != textures_.end()) return direct->second.get();
  // fullPathForFilename logs a missing or refused name once itself.
  const std::string path = FileUtils::getInstance().fullPathForFilename(name);
  if (path.empty()) return nullptr;
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second.get();
  // The set is shared by both modes: a file that failed to pack is not tried unpacked either.
  if (failed_.count(path)) return nullptr;
  RefPtr<Texture> t;
  if (packed) {
    auto image = std::make_shared<PackedImage>();
    std::string error;
    if (PackedImage::packFile(path, *image, error)) {
      t = Texture::createPacked(std::move(image), path);
    } else {
      log("image: %s", error.c_str());
    }
  } else {
    t = Texture::createFromFile(path);  // logs a decode failure
  }
  if (!t) {
    failed_.insert(path);
    return nullptr;
  }
  textures_[path] = t;
  return t.get();
}

void TextureCache::addTexture(const std::string& key, RefArg<Texture> texture) {
  if (!texture) return;
  textures_[key].reset(texture);
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.get();
  if (name.empty() || (name[0] != '/' && !FileUtils::isSafeRelativeName(name))) return nullptr;
  // Tries the key each search path would give, in order, without looking for the file itself.
  for (const std::string& dir : FileUtils::getInstance().getSearchPaths()) {
    it = textures_.find(name[0] == '/' ? name : dir + name);
    if (it != textures_.end()) return it->second.get();
  }
  return nullptr;
}

void TextureCache::removeTextureForKey(const std::string& name) {
  // An exact key goes first; a remembered failure is not forgotten here.
  if (textures_.erase(name)) return;
  const std::string path = FileUtils::getInstance().fullPathForFilename(name);
  if (!path.empty()) textures_.erase(path);
}

void TextureCache::removeAllTextures() {
  textures_.clear();
  failed_.clear();
}

}  // namespace engine
