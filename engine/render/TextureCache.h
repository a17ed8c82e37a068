#pragma once
// Decoded images shared by name. A name is resolved through FileUtils (search
// paths; absolute paths as they are) and the texture is kept under the
// resolved path, so two names of one file share it. A file that is missing or
// cannot be decoded is logged once and gives null; the failure is remembered
// so it is not retried every frame.
#include <map>
#include <set>
#include <string>

#include "engine/render/Texture.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& getInstance();

  // The texture of an image file, decoded on first use; null when missing or corrupt.
  Texture* addImage(const std::string& name);
  // The same kept packed (Texture::createPacked) when it is read now: sprite
  // sheets, whose frames draw from parts of it. One already loaded is
  // returned as it is.
  Texture* addPackedImage(const std::string& name);
  // Keeps an image made in memory (labels, generated art) under `key`.
  void addTexture(const std::string& key, RefArg<Texture> texture);
  // Already loaded (by name or resolved path); never loads.
  Texture* getTextureForKey(const std::string& name) const;
  void removeTextureForKey(const std::string& name);
  // Drops every texture and every remembered failure (tests; a new search path).
  void removeAllTextures();
  size_t size() const { return textures_.size(); }

 private:
  TextureCache() = default;
  Texture* add(const std::string& name, bool packed);
  std::map<std::string, RefPtr<Texture>> textures_;  // by resolved path
  std::set<std::string> failed_;                     // resolved paths that failed to decode
};

}  // namespace engine
