/*
 * Reads emitter settings from a ValueMap into a ParticleConfig, then simulates and draws the
 * particles they describe. The create() factories go through readFile(), build the node and call
 * placeAtSource(), while createWithConfig() takes a ready config as it is. Each update() emits
 * first, then ages, moves and removes particles in one packed vector, which draw() expands into
 * four vertices and six indices per particle. Construction sets capacity_, which limits that
 * vector, and draws each system's seed from the two file-level counters.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <sys/stat.h>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
uint32_t g_seedBase = 0x5eed2026u;
uint32_t g_created = 0;

// A missing or non-finite value returns def as given, without clamping it; a finite one is pulled
// to the nearest bound, so a duration of -5 with lo = -1 becomes -1. Clamping happens in double,
// before narrowing, so a huge value cannot overflow the float.
float num(const ValueMap& m, const char* key, float def, float lo, float hi) {
  auto it = m.find(key);
  if (it == m.end()) return def;
  const double v = it->second.asDouble(def);
  if (!std::isfinite(v)) return def;
  return static_cast<float>(std::min<double>(hi, std::max<double>(lo, v)));
}

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

bool regularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A file beside the plist wins: "fx/a.plist" with "b.png" tries "fx/b.png". If that is not a
// regular file, the bare name goes to the texture cache. The name comes from the description, so
// it is checked before any path is built from it.
RefPtr<Texture> loadTexture(const std::string& name, const std::string& plistPath) {
  if (name.empty()) return nullptr;
  if (!FileUtils::isSafeRelativeName(name) || name[0] == '/') {
    logOnce("particle:texname:" + name, "particle: texture name refused: %s", name.c_str());
    return nullptr;
  }
  std::string path;
  const size_t slash = plistPath.rfind('/');
  if (slash != std::string::npos) {
    std::string beside = plistPath.substr(0, slash + 1) + name;
    if (regularFile(beside)) path = beside;
  }
  return RefPtr<Texture>(TextureCache::getInstance().addImage(path.empty() ? name : path));
}

}  // namespace

ParticleConfig ParticleConfig::fromValueMap(const ValueMap& m) {
  constexpr float kBig = 1e6f;
  ParticleConfig c;
  c.duration = num(m, "duration", -1, -1, kBig);
  // Fractions such as -0.5 survive the clamp, so every negative duration is folded into the single
  // value -1.
  if (c.duration < 0) c.duration = -1;
  // The upper bound of 1e9 keeps the cast within int; setTotalParticles() applies the real cap
  // later.
  c.maxParticles = static_cast<int>(num(m, "maxParticles", 0, 0, 1e9f));
  c.emissionRate = num(m, "emissionRate", -1, -1, kBig);
  c.life = num(m, "particleLifespan", 1, 0, 3600);
  c.lifeVar = std::fabs(num(m, "particleLifespanVariance", 0, -3600, 3600));
  c.angle = num(m, "angle", 90, -kBig, kBig);
  c.angleVar = num(m, "angleVariance", 0, -kBig, kBig);
  c.emitter = num(m, "emitterType", 0, 0, 1) >= 0.5f ? Emitter::Radius : Emitter::Gravity;
  c.speed = num(m, "speed", 0, -kBig, kBig);
  c.speedVar = num(m, "speedVariance", 0, -kBig, kBig);
  c.gravity = {num(m, "gravityx", 0, -kBig, kBig), num(m, "gravityy", 0, -kBig, kBig)};
  c.radialAccel = num(m, "radialAcceleration", 0, -kBig, kBig);
  c.radialAccelVar = num(m, "radialAccelVariance", 0, -kBig, kBig);
  c.tangentialAccel = num(m, "tangentialAcceleration", 0, -kBig, kBig);
  c.tangentialAccelVar = num(m, "tangentialAccelVariance", 0, -kBig, kBig);
  // Particles start at maxRadius and travel to minRadius over their life, so the usual motion is
  // inwards.
  c.startRadius = num(m, "maxRadius", 0, -kBig, kBig);
  c.startRadiusVar = num(m, "maxRadiusVariance", 0, -kBig, kBig);
  c.endRadius = num(m, "minRadius", 0, -kBig, kBig);
  c.rotatePerSecond = num(m, "rotatePerSecond", 0, -kBig, kBig);
  c.rotatePerSecondVar = num(m, "rotatePerSecondVariance", 0, -kBig, kBig);
  c.sourcePosition = {num(m, "sourcePositionx", 0, -kBig, kBig), num(m, "sourcePositiony", 0, -kBig, kBig)};
  c.sourcePositionVar = {num(m, "sourcePositionVariancex", 0, -kBig, kBig),
                         num(m, "sourcePositionVariancey", 0, -kBig, kBig)};
  // Each channel is looked up separately, so a description may give only some of them and the rest
  // keep def. Negative values are let through because emit() clamps the sum of base and variance.
  auto color = [&m](const std::string& prefix, const Color4F& def) {
    return Color4F{num(m, (prefix + "Red").c_str(), def.r, -1, 1), num(m, (prefix + "Green").c_str(), def.g, -1, 1),
                   num(m, (prefix + "Blue").c_str(), def.b, -1, 1), num(m, (prefix + "Alpha").c_str(), def.a, -1, 1)};
  };
  c.startColor = color("startColor", c.startColor);
  c.startColorVar = color("startColorVariance", c.startColorVar);
  c.endColor = color("finishColor", c.endColor);
  c.endColorVar = color("finishColorVariance", c.endColorVar);
  c.startSize = num(m, "startParticleSize", 8, 0, 4096);
  c.startSizeVar = num(m, "startParticleSizeVariance", 0, -4096, 4096);
  c.endSize = num(m, "finishParticleSize", -1, -1, 4096);
  c.endSizeVar = num(m, "finishParticleSizeVariance", 0, -4096, 4096);
  c.startSpin = num(m, "rotationStart", 0, -kBig, kBig);
  c.startSpinVar = num(m, "rotationStartVariance", 0, -kBig, kBig);
  c.endSpin = num(m, "rotationEnd", 0, -kBig, kBig);
  c.endSpinVar = num(m, "rotationEndVariance", 0, -kBig, kBig);
  auto tex = m.find("textureFileName");
  if (tex != m.end()) c.textureFile = tex->second.asString();
  c.additive = static_cast<int>(num(m, "blendFuncDestination", 771, 0, 1e6f)) == 1;
  return c;
}

// --- creation -------------------------------------------------------------------

void ParticleSystem::setRandomSeed(uint32_t seed) {
  g_seedBase = seed;
  g_created = 0;
}

// placeAtSource() is not called here: the node stays where it is and config.sourcePosition remains
// an offset inside it.
RefPtr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config, RefArg<Texture> texture) {
  RefPtr<ParticleSystem> p(new ParticleSystem(config));
  p->texture_.reset(texture);
  return p;
}

// An unresolved path gives an empty map and so the default config, whose maxParticles of 0 means
// no emission. *texture is assigned on every call, possibly with null.
ParticleConfig ParticleSystem::readFile(const std::string& plistFile, RefPtr<Texture>* texture) {
  FileUtils& fu = FileUtils::getInstance();
  const std::string path = fu.fullPathForFilename(plistFile);
  const ValueMap m = path.empty() ? ValueMap() : fu.getValueMapFromFile(plistFile);
  if (m.empty())
    logOnce("particle:empty:" + plistFile, "particle: %s has no emitter settings; it emits nothing",
            plistFile.c_str());
  ParticleConfig c = ParticleConfig::fromValueMap(m);
  *texture = loadTexture(c.textureFile, path);
  if (!*texture && m.count("textureImageData") && c.textureFile.empty())
    logOnce("particle:embedded:" + plistFile,
            "particle: %s embeds its texture, which is not read; particles are drawn as squares",
            plistFile.c_str());
  return c;
}

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
  RefPtr<Texture> tex;
  const ParticleConfig c = readFile(plistFile, &tex);
  RefPtr<ParticleSystem> p(new ParticleSystem(c, plistFile));
  p->texture_ = tex;
  p->placeAtSource();
  return p;
}

RefPtr<ParticleSystemQuad> ParticleSystemQuad::createWithConfig(const ParticleConfig& config, RefArg<Texture> texture) {
  RefPtr<ParticleSystemQuad> p(new ParticleSystemQuad(config));
  p->texture_.reset(texture);
  return p;
}

RefPtr<ParticleSystemQuad> ParticleSystemQuad::create(const std::string& plistFile) {
  RefPtr<Texture> tex;
  const ParticleConfig c = readFile(plistFile, &tex);
  RefPtr<ParticleSystemQuad> p(new ParticleSystemQuad(c, plistFile));
  p->texture_ = tex;
  p->placeAtSource();
  return p;
}

ParticleSystem::ParticleSystem(const ParticleConfig& config, const std::string& file)
    : config_(config), file_(file) {
  // The multiplier is odd, so different counter values give different seeds until the 32-bit
  // counter wraps.
  rng_.seed(g_seedBase ^ (0x9e3779b9u * ++g_created));
  // Must run before the rate is derived, since the default rate uses the capped capacity: 5000
  // particles with a life of 2 s give 2000 / 2 = 1000 per second, not 2500.
  setTotalParticles(config.maxParticles);
  if (config_.emissionRate >= 0)
    rate_ = config_.emissionRate;
  else
    rate_ = config_.life > 0 ? float(capacity_) / config_.life : 0.0f;
  setAnchorPoint({0.5f, 0.5f});
  scheduleUpdate();
}

ParticleSystem::~ParticleSystem() = default;

// Clearing the source after moving the node keeps the offset from counting twice: a source of
// (100, 50) puts the node there and its particles around local (0, 0).
void ParticleSystem::placeAtSource() {
  setPosition(config_.sourcePosition);
  config_.sourcePosition = Vec2();
}

// Shrinking drops particles from the end of the vector at once. The emission rate is left alone,
// even if it was derived from the old capacity. Reserving up front spares emit() any reallocation.
void ParticleSystem::setTotalParticles(int n) {
  if (n > kMaxLiveParticles)
    logOnce("particle:cap:" + file_, "particle: %s asks for %d particles; capped at %d", file_.c_str(), n,
            kMaxLiveParticles);
  capacity_ = std::max(0, std::min(n, kMaxLiveParticles));
  if (int(particles_.size()) > capacity_) particles_.resize(size_t(capacity_));
  particles_.reserve(size_t(capacity_));
}

void ParticleSystem::setEmissionRate(float perSecond) {
  rate_ = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
}

void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  particles_.clear();
}

// The sequence of std::mt19937 is fixed by the standard but that of the library's distributions is
// not, hence the mapping by hand. Each call advances rng_, so adding or reordering calls in emit()
// changes every later particle.
float ParticleSystem::rnd() {
  // 24 random bits mapped onto [-1, 1]; the same on every platform.
  return float(rng_() >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

// Capacity is not checked here; update() passes a count that fits.
void ParticleSystem::emit(int count) {
  const ParticleConfig& c = config_;
  for (int i = 0; i < count; ++i) {
    Particle p{};
    p.life = std::max(0.0f, c.life + c.lifeVar * rnd());
    // Deltas are per second, (end - start) / life: size 8 to 2 over 4 s gives -1.5. A zero life
    // would divide by zero, so its deltas are 0 and the particle is removed in the same update().
    const float inv = p.life > 0 ? 1.0f / p.life : 0.0f;
    p.pos = {c.sourcePosition.x + c.sourcePositionVar.x * rnd(), c.sourcePosition.y + c.sourcePositionVar.y * rnd()};
    Color4F s{clamp01(c.startColor.r + c.startColorVar.r * rnd()), clamp01(c.startColor.g + c.startColorVar.g * rnd()),
              clamp01(c.startColor.b + c.startColorVar.b * rnd()), clamp01(c.startColor.a + c.startColorVar.a * rnd())};
    Color4F e{clamp01(c.endColor.r + c.endColorVar.r * rnd()), clamp01(c.endColor.g + c.endColorVar.g * rnd()),
              clamp01(c.endColor.b + c.endColorVar.b * rnd()), clamp01(c.endColor.a + c.endColorVar.a * rnd())};
    p.color = s;
    p.deltaColor = {(e.r - s.r) * inv, (e.g - s.g) * inv, (e.b - s.b) * inv, (e.a - s.a) * inv};
    const float size0 = std::max(0.0f, c.startSize + c.startSizeVar * rnd());
    const float size1 = c.endSize < 0 ? size0 : std::max(0.0f, c.endSize + c.endSizeVar * rnd());
    p.size = size0;
    p.deltaSize = (size1 - size0) * inv;
    const float spin0 = c.startSpin + c.startSpinVar * rnd();
    const float spin1 = c.endSpin + c.endSpinVar * rnd();
    p.rotation = spin0;
    p.deltaRotation = (spin1 - spin0) * inv;
    const float a = (c.angle + c.angleVar * rnd()) * kPi / 180.0f;
    if (c.emitter == ParticleConfig::Emitter::Gravity) {
      const float speed = c.speed + c.speedVar * rnd();
      p.dir = {std::cos(a) * speed, std::sin(a) * speed};
      p.radialAccel = c.radialAccel + c.radialAccelVar * rnd();
      p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * rnd();
    } else {
      const float r0 = c.startRadius + c.startRadiusVar * rnd();
      p.radius = r0;
      p.deltaRadius = (c.endRadius - r0) * inv;
      p.angle = a;
      // Despite the field's name, the stored value is in radians per second, matching p.angle.
      p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * rnd()) * kPi / 180.0f;
      // Radius mode discards the position variance drawn above; update() then recomputes the
      // position from angle and radius.
      p.pos = c.sourcePosition;
    }
    particles_.push_back(p);
  }
}

void ParticleSystem::update(float dt) {
  // The negated test also rejects NaN, which would otherwise spread into every particle.
  if (!(dt > 0.0f) || !std::isfinite(dt)) return;
  if (active_) {
    if (rate_ > 0 && capacity_ > 0) {
      // The fraction carries over between frames: at 10 per second and dt 0.25, 2.5 emits 2 and
      // keeps 0.5, and the next frame reaches 3.0 and emits 3.
      const double pending = double(emitCounter_) + double(dt) * double(rate_);
      const double whole = std::floor(pending);
      const int room = capacity_ - int(particles_.size());
      // The minimum is taken in double because a large dt times rate may not fit in an int.
      const int n = int(std::min<double>(whole, std::max(0, room)));
      if (n > 0) emit(n);
      // Emission that finds no room is dropped, not saved up.
      emitCounter_ = float(pending - whole);
    }
    elapsed_ += dt;
    // Checked after emission, so even a duration of 0 emits for one update.
    if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
  }
  const ParticleConfig& c = config_;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.life -= dt;
    if (p.life <= 0) {
      // The last particle fills the gap, so removal is constant time but order is not kept. i
      // stays put because the moved particle has not been processed yet.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (c.emitter == ParticleConfig::Emitter::Gravity) {
      Vec2 radial = p.pos - c.sourcePosition;
      const float len = radial.length();
      // A particle exactly on the source has no direction, so only gravity acts on it.
      radial = len > 0 ? radial * (1.0f / len) : Vec2();
      const Vec2 tangential(-radial.y, radial.x);
      const Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
      // Velocity changes before position; swapping the two steps would alter every path.
      p.dir += acc * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = {c.sourcePosition.x - std::cos(p.angle) * p.radius, c.sourcePosition.y - std::sin(p.angle) * p.radius};
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
  if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
    // The parent may hold the last reference, so this one keeps the object alive until
    // removeFromParent() has returned.
    RefPtr<Node> keep(this);
    removeFromParent();
  }
}

void ParticleSystem::describe(std::vector<std::pair<std::string, std::string>>& out) const {
  if (!file_.empty()) out.emplace_back("file", file_);
  out.emplace_back("particles", std::to_string(particles_.size()));
}

void ParticleSystem::draw(RenderContext& ctx, const Affine& world) {
  // Cleared before the early return so that getVertices() is empty when nothing is alive.
  vertices_.clear();
  if (particles_.empty()) return;
  const float opacity = getVisitOpacity() / 255.0f;
  vertices_.reserve(particles_.size() * 4);
  auto byte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.0f + 0.5f); };
  for (const Particle& p : particles_) {
    const float h = p.size * 0.5f;
    const Color4B col(byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.color.a * opacity));
    // Corners turned clockwise by the particle's rotation.
    const float r = -p.rotation * kPi / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    auto corner = [&](float x, float y) { return Vec2(p.pos.x + x * cs - y * sn, p.pos.y + x * sn + y * cs); };
    // Corners go top left, top right, bottom left, bottom right, with v = 0 at the top; the index
    // pattern below relies on this order.
    vertices_.push_back({corner(-h, h), {0, 0}, col});
    vertices_.push_back({corner(h, h), {1, 0}, col});
    vertices_.push_back({corner(-h, -h), {0, 1}, col});
    vertices_.push_back({corner(h, -h), {1, 1}, col});
  }
  const size_t need = particles_.size() * 6;
  // Indices depend only on the quad's number, so the buffer just grows and is reused; quad 1 is 4,
  // 5, 6, 5, 7, 6. The draw call passes need, as the buffer may hold more from a busier frame.
  if (indices_.size() < need) {
    const size_t have = indices_.size() / 6;
    indices_.resize(need);
    for (size_t q = have; q < particles_.size(); ++q) {
      const int b = int(q * 4);
      int* ix = &indices_[q * 6];
      ix[0] = b; ix[1] = b + 1; ix[2] = b + 2; ix[3] = b + 1; ix[4] = b + 3; ix[5] = b + 2;
    }
  }
  ctx.drawTriangles(world, texture_.get(), vertices_.data(), int(vertices_.size()), indices_.data(), int(need),
                    config_.additive ? BlendMode::Additive : BlendMode::Alpha);
}

}  // namespace engine
