#pragma once
// Loads the splash screen's sprite-sheet batches without stalling its frames:
// the sheets' textures, the bulk of the work, are decoded and packed
// (engine::PackedImage) on a worker thread in batch order from the moment the
// splash screen opens, and a batch's step only parses its plists and takes
// the packed texels over.
//
// Threads: made, used and destroyed on the game thread. The worker touches no
// counted object and no engine state; it reads the files whose paths the game
// thread resolved, and hands plain pixels back under a lock.
//
// Order and timing: load(b) returns with batch b in the cache. When the worker
// is behind (a fast-forwarded run, a slow disk) load() waits for it, so a
// batch is in the cache at its step whatever the speed, and the run is the
// same in fixed steps as in real time. Decoding all nine batches takes far
// less than the eight seconds between the first step and the last, so in real
// time it does not wait.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
class SpriteFrameCache;
}

namespace startup {

class SheetBatchLoader {
 public:
  // `batches[i]` holds the sheets of batch i + 1. Resolves each sheet's
  // texture file (as the sprite-frame cache will) and starts the worker.
  explicit SheetBatchLoader(const std::vector<std::vector<std::string>>& batches);
  // Stops the worker after the file it is decoding.
  ~SheetBatchLoader();
  SheetBatchLoader(const SheetBatchLoader&) = delete;
  SheetBatchLoader& operator=(const SheetBatchLoader&) = delete;

  // Adds the sheets of batch `batch` (1 to the number of batches) to `cache`,
  // each with its decoded texture. A sheet whose texture could not be decoded
  // ahead is left to the cache, which decodes or reports it itself.
  void load(int batch, engine::SpriteFrameCache* cache);

 private:
  struct Sheet {
    std::string plist;
    std::string texturePath;  // the texture cache's key; "" when not found
    bool decode = false;      // decoded ahead by the worker
    std::shared_ptr<engine::PackedImage> image;  // null unless decoded ahead
  };
  void run();

  std::vector<std::vector<size_t>> batches_;  // indexes into sheets_
  std::vector<Sheet> sheets_;
  std::mutex mutex_;
  std::condition_variable decodedOne_;
  size_t decoded_ = 0;  // sheets_[0 .. decoded_) are done
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace startup
