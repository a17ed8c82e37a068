#include "startup/SheetBatchLoader.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace startup {
namespace {

// The texture file of a sheet: its plist's name with ".png", beside the plist
// first, then in the search paths. A sheet that names another texture in its
// plist gets that one from the cache instead.
std::string texturePathOf(const std::string& plist) {
  engine::FileUtils& fu = engine::FileUtils::getInstance();
  const std::string sheetPath = fu.fullPathForFilename(plist);
  if (sheetPath.empty()) return std::string();
  const size_t dot = plist.find_last_of('.');
  std::string texture = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
  const size_t slash = texture.find_last_of('/');
  if (slash != std::string::npos) texture = texture.substr(slash + 1);
  const std::string beside = sheetPath.substr(0, sheetPath.find_last_of('/') + 1) + texture;
  return fu.fullPathForFilename(fu.isFileExist(beside) ? beside : texture);
}

}  // namespace

SheetBatchLoader::SheetBatchLoader(const std::vector<std::vector<std::string>>& batches) {
  engine::TextureCache& textures = engine::TextureCache::getInstance();
  for (const auto& batch : batches) {
    batches_.emplace_back();
    for (const auto& plist : batch) {
      batches_.back().push_back(sheets_.size());
      const std::string path = texturePathOf(plist);
      // A texture the cache holds already is not decoded again.
      sheets_.push_back(Sheet{plist, path, !path.empty() && !textures.getTextureForKey(path), {}});
    }
  }
  engine::Texture::initDecoders();
  worker_ = std::thread([this] { run(); });
}

SheetBatchLoader::~SheetBatchLoader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  worker_.join();
}

void SheetBatchLoader::run() {
  for (size_t i = 0;; ++i) {
    std::string path;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stop_ || i >= sheets_.size()) return;
      if (sheets_[i].decode) path = sheets_[i].texturePath;
    }
    std::shared_ptr<engine::PackedImage> image;
    std::string error;
    if (!path.empty()) {
      image = std::make_shared<engine::PackedImage>();
      if (!engine::PackedImage::packFile(path, *image, error)) image.reset();  // the cache reports it
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      sheets_[i].image = std::move(image);
      decoded_ = i + 1;
    }
    decodedOne_.notify_all();
  }
}

void SheetBatchLoader::load(int batch, engine::SpriteFrameCache* cache) {
  if (batch < 1 || batch > static_cast<int>(batches_.size()) || !cache) return;
  const auto& indexes = batches_[static_cast<size_t>(batch - 1)];
  if (indexes.empty()) return;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    decodedOne_.wait(lock, [&] { return decoded_ > indexes.back(); });
  }
  engine::TextureCache& textures = engine::TextureCache::getInstance();
  for (size_t i : indexes) {
    Sheet& sheet = sheets_[i];
    engine::RefPtr<engine::Texture> texture;
    // Already decoded by someone else (a sheet loaded before), or not ahead.
    if (sheet.image && !textures.getTextureForKey(sheet.texturePath)) {
      texture = engine::Texture::createPacked(std::move(sheet.image), sheet.texturePath);
      textures.addTexture(sheet.texturePath, texture);
    }
    sheet.image.reset();
    cache->addSpriteFramesWithFile(sheet.plist);
    // Held here and by the texture cache only: the sheet named another
    // texture, so this one is dropped again.
    if (texture && texture->getReferenceCount() <= 2) textures.removeTextureForKey(sheet.texturePath);
  }
}

}  // namespace startup
