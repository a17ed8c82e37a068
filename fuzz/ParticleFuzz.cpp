// Particle descriptions: any bytes give an emitter (one that emits nothing
// when unreadable) that runs and draws for a second of game time without
// overflowing its particle budget, whatever its numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  fuzzsupport::quietLog();
  static OffscreenRenderer* target = [] {
    FileUtils::getInstance().setSearchPaths({fuzzsupport::scratchFolder()});
    std::vector<uint8_t> pixels(8 * 8 * 4, 200);
    TextureCache::getInstance().addTexture("spark.png", Texture::createFromRGBA(pixels.data(), 8, 8, "spark.png"));
    return new OffscreenRenderer(40, 40);
  }();
  fuzzsupport::writeScratch("fuzz.plist", data, size);
  RefPtr<ParticleSystemQuad> p = ParticleSystemQuad::create("fuzz.plist");
  p->setPosition(Vec2(20, 20));
  for (int frame = 0; frame < 60; ++frame) {
    p->update(1.0f / 60.0f);
    if (p->getParticleCount() > ParticleSystem::kMaxLiveParticles) std::abort();
    if (frame % 20 == 19) target->render(p.get());
  }
  return 0;
}
