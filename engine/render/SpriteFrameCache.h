#pragma once
// The shared cache of sprite frames, filled from sprite-sheet property lists.
//
// A sheet is a plist dictionary with "frames" (frame name -> description) and
// "metadata" ("format", "textureFileName"). Formats:
//   0/1  x, y, width, height, offsetX, offsetY, originalWidth, originalHeight
//   2    "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "rotated", "sourceSize" "{w,h}"
//        (and "sourceColorRect", read for nothing else)
//   3    "textureRect", "spriteOffset", "spriteSize", "spriteSourceSize",
//        "textureRotated"
// The texture is looked up next to the plist first, then in the search paths;
// without "textureFileName" it is the plist's name with ".png". A texture read
// now is kept packed (TextureCache::addPackedImage) and every stored
// rectangle becomes a part of it (Texture::createPart) that the frames on it
// draw from: only the frames drawn are unpacked.
//
// Failures never stop the game: a missing or broken sheet, a sheet whose
// texture is missing or whose frames lie outside the texture, and a frame name
// that is not in the cache are logged once each and skipped (lookups give null).
#include <map>
#include <set>
#include <string>

#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  // Adds every frame of the sheet; returns the number of frames added (0 on
  // failure). A sheet already loaded, or one that failed, is not read again.
  int addSpriteFramesWithFile(const std::string& plist);
  // The same with the texture file named by the caller.
  int addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

  void addSpriteFrame(RefArg<SpriteFrame> frame, const std::string& name);
  // Null (logged once per name) when the cache has no such frame.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  // The same without a log line.
  SpriteFrame* findSpriteFrame(const std::string& name) const;

  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  size_t size() const { return frames_.size(); }

 private:
  SpriteFrameCache() = default;
  int load(const std::string& plist, const std::string& textureFile, bool textureGiven);
  std::map<std::string, RefPtr<SpriteFrame>> frames_;
  std::set<std::string> loadedSheets_;
  std::set<std::string> failedSheets_;
};

}  // namespace engine
