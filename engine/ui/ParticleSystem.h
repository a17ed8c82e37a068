#pragma once
// Particle emitters described by a particle plist.
//
//   auto p = ParticleSystemQuad::create("SN_win1.plist");
//   p->setPosition(0, 0);
//   layer->addChild(p);
//
// The texture goes through the TextureCache. Read keys (missing keys take the defaults of ParticleConfig): duration (-1:
// forever), maxParticles, emissionRate (default maxParticles / particleLifespan),
// particleLifespan(+Variance), angle(+Variance), speed(+Variance),
// gravityx/gravityy, radialAcceleration / radialAccelVariance,
// tangentialAcceleration / tangentialAccelVariance, sourcePositionx/y,
// sourcePositionVariancex/y, startColor{Red,Green,Blue,Alpha}(+Variance…),
// finishColor…(+Variance…) (0..1), startParticleSize(+Variance),
// finishParticleSize(+Variance) (-1: keep the start size), rotationStart/End
// (+Variance), textureFileName (next to the plist, else through FileUtils; only
// relative names without ".."), blendFuncSource/Destination (additive when the
// destination is 1), emitterType (0 gravity, 1 radial: maxRadius(+Variance),
// minRadius, rotatePerSecond(+Variance)).
//
// The file's sourcePositionx/y becomes the node's initial position (a screen's
// setPosition replaces it); particles leave from the node's origin plus the
// source variance. Particles live in the emitter's own space (they move with the node). At most
// min(maxParticles, kMaxLiveParticles) are alive at once. The system advances
// in its per-frame update (scheduled at creation, so only while running) and
// draws every live particle in one drawTriangles call. Without a texture the
// particles are coloured squares. A missing, malformed or empty description
// gives a system that emits nothing (logged once per file) — never null.
//
// Randomness: each system has its own std::mt19937, seeded from a process-wide
// particle seed plus a creation counter, so particles never draw from the
// game's shared engine and a run with the same seed and input looks the same.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/platform/Value.h"
#include "engine/render/Texture.h"

namespace engine {

struct Color4F {
  float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
  enum class Emitter { Gravity = 0, Radius = 1 };
  float duration = -1;
  int maxParticles = 0;
  float emissionRate = -1;  // < 0: maxParticles / lifespan
  float life = 1, lifeVar = 0;
  float angle = 90, angleVar = 0;
  Emitter emitter = Emitter::Gravity;
  // gravity mode
  float speed = 0, speedVar = 0;
  Vec2 gravity;
  float radialAccel = 0, radialAccelVar = 0;
  float tangentialAccel = 0, tangentialAccelVar = 0;
  // radius mode
  float startRadius = 0, startRadiusVar = 0, endRadius = 0;
  float rotatePerSecond = 0, rotatePerSecondVar = 0;
  Vec2 sourcePosition, sourcePositionVar;
  Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
  float startSize = 8, startSizeVar = 0, endSize = -1, endSizeVar = 0;
  float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
  std::string textureFile;
  bool additive = false;

  // Reads a description; values that are missing, not numbers or not finite
  // keep their defaults. Counts and times are clamped to sane ranges.
  static ParticleConfig fromValueMap(const ValueMap& m);
};

class ParticleSystem : public Node {
 public:
  static constexpr int kMaxLiveParticles = 2000;

  // From a particle description file found through FileUtils.
  static RefPtr<ParticleSystem> create(const std::string& plistFile);
  static RefPtr<ParticleSystem> createWithConfig(const ParticleConfig& config, RefArg<Texture> texture = nullptr);
  explicit ParticleSystem(const ParticleConfig& config, const std::string& file = "");
  ~ParticleSystem() override;
  const char* getTypeName() const override { return "ParticleSystem"; }
  // Dumps: {"file", …}, {"particles", count}.
  void describe(std::vector<std::pair<std::string, std::string>>& out) const override;

  // The description this system was made from ("" when made from a config).
  const std::string& getFile() const { return file_; }
  const ParticleConfig& getConfig() const { return config_; }

  void stopSystem();    // no more emission; live particles finish
  void resetSystem();   // kills live particles and starts emitting again
  bool isActive() const { return active_; }
  int getParticleCount() const { return static_cast<int>(particles_.size()); }
  int getTotalParticles() const { return capacity_; }
  void setTotalParticles(int n);
  void setEmissionRate(float perSecond);
  float getEmissionRate() const { return rate_; }
  void setDuration(float seconds) { config_.duration = seconds; }
  float getDuration() const { return config_.duration; }
  // Removed from its parent once stopped and empty.
  void setAutoRemoveOnFinish(bool v) { autoRemove_ = v; }
  bool isAutoRemoveOnFinish() const { return autoRemove_; }
  void setSourcePosition(const Vec2& p) { config_.sourcePosition = p; }
  void setGravity(const Vec2& g) { config_.gravity = g; }
  void setBlendAdditive(bool a) { config_.additive = a; }
  bool isBlendAdditive() const { return config_.additive; }
  void setTexture(RefArg<Texture> t) { texture_.reset(t); }
  Texture* getTexture() const { return texture_.get(); }
  // Re-seeds this system's random engine.
  void setSeed(uint32_t seed) { rng_.seed(seed); }
  // Base of the seeds of systems created from now on.
  static void setRandomSeed(uint32_t seed);

  void update(float dt) override;
  void draw(RenderContext& ctx, const Affine& world) override;

  // Vertices built by the last draw (4 per particle; tests and benchmarks).
  const std::vector<Vertex2D>& getVertices() const { return vertices_; }

 protected:
  struct Particle {
    Vec2 pos, dir;
    Color4F color, deltaColor;
    float size, deltaSize, rotation, deltaRotation, life;
    float radialAccel, tangentialAccel;
    float angle, degreesPerSecond, radius, deltaRadius;
  };
  // Reads a description file and its texture (defaults when unreadable).
  static ParticleConfig readFile(const std::string& plistFile, RefPtr<Texture>* texture);
  // A description's source position is where the emitter node starts (the
  // game then places it); particles come from the node's origin.
  void placeAtSource();
  void emit(int count);
  float rnd();  // uniform in [-1, 1]

  ParticleConfig config_;
  std::string file_;
  RefPtr<Texture> texture_;
  std::vector<Particle> particles_;
  std::vector<Vertex2D> vertices_;
  std::vector<int> indices_;
  std::mt19937 rng_;
  int capacity_ = 0;
  float rate_ = 0;
  float emitCounter_ = 0;
  float elapsed_ = 0;
  bool active_ = true;
  bool autoRemove_ = false;
};

// The quad-drawing particle system (the only kind).
class ParticleSystemQuad : public ParticleSystem {
 public:
  static RefPtr<ParticleSystemQuad> create(const std::string& plistFile);
  static RefPtr<ParticleSystemQuad> createWithConfig(const ParticleConfig& config, RefArg<Texture> texture = nullptr);
  explicit ParticleSystemQuad(const ParticleConfig& config, const std::string& file = "")
      : ParticleSystem(config, file) {}
  const char* getTypeName() const override { return "ParticleSystemQuad"; }
};

}  // namespace engine
