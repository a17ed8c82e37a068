/*
 * Checks particle systems through their live count, their generated vertices and the draw calls
 * they record. Emitters come either from a ParticleConfig filled in by a test or from a plist
 * written to the test folder. They are added to the fixture's scene, and time moves on only when a
 * test advances the director, so expected counts follow from rate, lifespan and elapsed time. The
 * covered cases include the particle cap, automatic removal, broken or absurd descriptions,
 * textures, radial motion and the separate random stream.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "WidgetTestSupport.h"
#include "engine/platform/Random.h"
#include "engine/ui/ParticleSystem.h"

using engine::ParticleConfig;
using engine::ParticleSystem;
using engine::ParticleSystemQuad;

namespace {

// A description like the game's win fountains.
std::string fountainPlist(const std::string& extra) {
  // The text in extra lands inside the dict, so it must consist of whole key and value pairs. No
  // emission rate is given, which leaves it to be derived from the maximum count and the lifespan.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
         "<key>duration</key><real>-1</real>"
         "<key>maxParticles</key><integer>90</integer>"
         "<key>particleLifespan</key><real>2.2</real>"
         "<key>particleLifespanVariance</key><real>0.6</real>"
         "<key>angle</key><real>65</real><key>angleVariance</key><real>14</real>"
         "<key>speed</key><real>620</real><key>speedVariance</key><real>140</real>"
         "<key>gravityx</key><real>0</real><key>gravityy</key><real>-520</real>"
         "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.84</real>"
         "<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>1</real>"
         "<key>finishColorAlpha</key><real>0</real>"
         "<key>startParticleSize</key><real>30</real><key>finishParticleSize</key><real>14</real>"
         "<key>sourcePositionVariancex</key><real>30</real>"
         "<key>blendFuncSource</key><integer>770</integer>"
         "<key>blendFuncDestination</key><integer>1</integer>" +
         extra + "</dict></plist>\n";
}

class ParticleTest : public wtest::WidgetFixture {
 protected:
  // The scene drives the system, while the returned reference keeps it alive, so a test can still
  // question it after it has left the scene.
  engine::RefPtr<ParticleSystem> add(const ParticleConfig& c) {
    auto p = ParticleSystem::createWithConfig(c);
    scene_->addChild(p.get());
    return p;
  }
  // Writes an 8 x 8 opaque white square. The return type has to be void because ASSERT_EQ returns
  // from the function it stands in.
  void writePng(const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (dir_ + "/" + name).c_str()), 0);
    SDL_FreeSurface(s);
  }
};

TEST_F(ParticleTest, LiveParticlesNeverExceedTheCap) {
  struct Case {
    int maxParticles;
    float rate;
    int expected;
  } cases[] = {
      {1000000000, 1e9f, ParticleSystem::kMaxLiveParticles},
      {50, 1e6f, 50},
      {3000, 100000, ParticleSystem::kMaxLiveParticles},
      {0, 1e6f, 0},
  };
  for (const Case& c : cases) {
    ParticleConfig cfg;
    cfg.maxParticles = c.maxParticles;
    cfg.emissionRate = c.rate;
    cfg.life = 100;
    auto p = add(cfg);
    for (int i = 0; i < 5; ++i) {
      director()->mainLoop(0.5f);
      EXPECT_LE(p->getParticleCount(), c.expected);
    }
    EXPECT_EQ(p->getParticleCount(), c.expected) << c.maxParticles;
    wtest::RecordingContext rc;
    p->visit(rc, engine::Affine(), 255);
    if (c.expected > 0) {
      ASSERT_EQ(rc.triangles.size(), 1u);
      // A particle is a square of 4 vertices and two triangles, hence 6 indices, and all of them
      // go out in a single call. An empty system makes no call at all.
      EXPECT_EQ(rc.triangles[0].vertices, 4 * c.expected);
      EXPECT_EQ(rc.triangles[0].indices, 6 * c.expected);
    } else {
      EXPECT_TRUE(rc.triangles.empty());
    }
    // Takes the full system out of the scene so that it is not simulated along with the next case.
    p->removeFromParent();
  }
}

TEST_F(ParticleTest, EmissionDurationAndAutoRemoveFollowDirectorTime) {
  ParticleConfig cfg;
  cfg.maxParticles = 500;
  cfg.emissionRate = 60;
  cfg.life = 0.25f;
  cfg.duration = 0.5f;
  auto p = add(cfg);
  p->setAutoRemoveOnFinish(true);
  advance(0.2);
  // 60 per second for 0.2 s gives 12; the tolerance of 1 allows for rounding at the step borders.
  EXPECT_NEAR(p->getParticleCount(), 12, 1);
  advance(0.3);
  // At 0.5 s the emission ends, but particles born in the last 0.25 s are still alive. The node
  // must therefore stay in the scene until they are gone.
  EXPECT_FALSE(p->isActive());
  EXPECT_GT(p->getParticleCount(), 0);
  EXPECT_EQ(p->getParent(), scene_.get());
  advance(0.3);
  // At 0.8 s the last particle, born by 0.5 s, has outlived its 0.25 s, and only then does the
  // node remove itself.
  EXPECT_EQ(p->getParticleCount(), 0);
  EXPECT_EQ(p->getParent(), nullptr);

  // Forever: still emitting after a long run; stop and reset.
  cfg.duration = -1;
  auto q = add(cfg);
  advance(30);
  EXPECT_TRUE(q->isActive());
  // In the steady state births and deaths balance at rate times lifespan: 60 * 0.25 = 15.
  EXPECT_NEAR(q->getParticleCount(), 15, 1);
  q->stopSystem();
  // Longer than the lifespan of 0.25 s, so the particles left after the stop have all died.
  advance(0.3);
  EXPECT_EQ(q->getParticleCount(), 0);
  q->resetSystem();
  advance(0.1);
  EXPECT_TRUE(q->isActive());
  EXPECT_GT(q->getParticleCount(), 0);
}

TEST_F(ParticleTest, BrokenDescriptionsGiveAQuietSystem) {
  struct Case {
    const char* file;
    const char* text;  // null: no file
    const char* logged;
  } cases[] = {
      {"missing.plist", nullptr, "missing.plist has no emitter settings"},
      {"empty.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>",
       "empty.plist has no emitter settings"},
      {"cut.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxParticles</key><inte",
       "cut.plist has no emitter settings"},
      {"garbage.plist", "\x01\x02 not xml at all", "garbage.plist has no emitter settings"},
      {"array.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",
       "array.plist has no emitter settings"},
  };
  for (const Case& c : cases) {
    if (c.text) write(c.file, c.text);
    wtest::LogCatcher logs;
    auto p = ParticleSystemQuad::create(c.file);
    ASSERT_NE(p, nullptr) << c.file;
    // Created a second time only to show that the same file is not reported twice.
    ParticleSystemQuad::create(c.file);
    EXPECT_EQ(logs.count(c.logged), 1) << c.file;
    scene_->addChild(p.get());
    advance(1.0);
    // A full second passes in the scene, so the system is shown to stay quiet while running and
    // not only right after creation.
    EXPECT_EQ(p->getParticleCount(), 0) << c.file;
    wtest::RecordingContext rc;
    p->visit(rc, engine::Affine(), 255);
    EXPECT_TRUE(rc.ops.empty());
  }
}

TEST_F(ParticleTest, NonsenseValuesAreClampedNotTrusted) {
  write("odd.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>maxParticles</key><string>lots</string>"
        "<key>particleLifespan</key><real>-3</real>"
        "<key>emissionRate</key><real>nan</real>"
        "<key>speed</key><real>1e300</real>"
        "<key>startParticleSize</key><real>-50</real>"
        "<key>duration</key><real>-7</real>"
        "<key>textureFileName</key><string>../../etc/passwd</string>"
        "</dict></plist>");
  wtest::LogCatcher logs;
  auto p = ParticleSystemQuad::create("odd.plist");
  // The word in place of a number counts as 0, so this system can never hold a particle.
  EXPECT_EQ(p->getTotalParticles(), 0);
  // A negative duration of whatever size is brought to -1, the value for endless emission.
  EXPECT_EQ(p->getDuration(), -1);
  EXPECT_EQ(p->getTexture(), nullptr);
  EXPECT_EQ(logs.count("texture name refused"), 1);
  scene_->addChild(p.get());
  advance(0.5);
  EXPECT_EQ(p->getParticleCount(), 0);

  // Zero lifespan with a default rate: nothing is emitted, nothing divides by zero.
  ParticleConfig cfg;
  cfg.maxParticles = 100;
  cfg.life = 0;
  auto q = add(cfg);
  advance(0.5);
  // The default rate is the maximum count divided by the lifespan, which a lifespan of 0 would
  // make infinite; the rate is 0 instead.
  EXPECT_EQ(q->getEmissionRate(), 0);
  EXPECT_EQ(q->getParticleCount(), 0);
}

TEST_F(ParticleTest, GameDescriptionLoadsItsTextureAndDrawsInOneBatch) {
  writePng("Spark.png");
  write("SN_win1.plist", fountainPlist("<key>textureFileName</key><string>Spark.png</string>"
                                       "<key>sourcePositionx</key><real>160</real>"
                                       "<key>sourcePositiony</key><real>240</real>"));
  auto p = ParticleSystemQuad::create("SN_win1.plist");
  // The file's source position is where the node starts; particles leave its origin.
  EXPECT_EQ(p->getPosition(), engine::Vec2(160, 240));
  p->setPosition(0, 0);
  ASSERT_NE(p->getTexture(), nullptr);
  EXPECT_TRUE(p->isBlendAdditive());
  EXPECT_EQ(p->getTotalParticles(), 90);
  // Derived from the description: 90 particles over 2.2 s are about 40.9 per second.
  EXPECT_NEAR(p->getEmissionRate(), 90 / 2.2f, 1e-3);
  scene_->addChild(p.get());
  advance(1.0);
  // After one second about 41 have been emitted. The shortest possible lifespan is 2.2 - 0.6 = 1.6
  // s, so none has died yet.
  EXPECT_NEAR(p->getParticleCount(), 41, 1);
  wtest::RecordingContext rc;
  // The director gets a pointer to a local object, so it is taken back right after the one frame
  // that is recorded.
  director()->setRenderContext(&rc);
  director()->mainLoop(1 / 60.f);
  director()->setRenderContext(nullptr);
  ASSERT_EQ(rc.triangles.size(), 1u);
  EXPECT_EQ(rc.triangles[0].tex, p->getTexture());
  EXPECT_EQ(rc.triangles[0].blend, engine::BlendMode::Additive);
  // Compared with the count after that frame, since the frame itself may have emitted another
  // particle.
  EXPECT_EQ(rc.triangles[0].vertices, 4 * p->getParticleCount());
  // Upwards to the right at 65 +- 14 degrees, pulled down by gravity.
  for (const auto& v : p->getVertices()) EXPECT_GT(v.pos.x, -60);

  // Without its texture the particles are coloured squares.
  write("SN_win2.plist", fountainPlist("<key>textureFileName</key><string>Absent.png</string>"));
  auto q = ParticleSystemQuad::create("SN_win2.plist");
  EXPECT_EQ(q->getTexture(), nullptr);
  scene_->addChild(q.get());
  advance(0.5);
  // The recorder still holds the batch of the textured system, which would spoil the count below.
  rc.triangles.clear();
  q->visit(rc, engine::Affine(), 255);
  ASSERT_EQ(rc.triangles.size(), 1u);
  EXPECT_EQ(rc.triangles[0].tex, nullptr);
}

// Equal start and end radii keep the distance at 100 while the particles circle at 90 degrees per
// second. The angle variance of 180 spreads them around the whole circle, so the check is not
// limited to one direction.
TEST_F(ParticleTest, RadialEmitterKeepsItsRadius) {
  ParticleConfig cfg;
  cfg.emitter = ParticleConfig::Emitter::Radius;
  cfg.maxParticles = 100;
  cfg.life = 5;
  cfg.startRadius = 100;
  cfg.endRadius = 100;
  cfg.rotatePerSecond = 90;
  cfg.angleVar = 180;
  auto p = add(cfg);
  advance(1.0);
  wtest::RecordingContext rc;
  p->visit(rc, engine::Affine(), 255);
  // The derived rate is 100 / 5 = 20 per second and none dies within the first second. The lower
  // bound makes sure that the loop below has something to check.
  ASSERT_GT(p->getParticleCount(), 10);
  for (size_t i = 0; i < p->getVertices().size(); i += 4) {
    const auto& v = p->getVertices();
    // Vertices 0 and 3 of each square are opposite corners, so their midpoint is the particle's
    // centre, whatever its size or turn.
    const engine::Vec2 c = (v[i].pos + v[i + 3].pos) * 0.5f;
    EXPECT_NEAR(c.length(), 100, 0.1);
  }
}

TEST_F(ParticleTest, OwnRandomStreamIsRepeatableAndLeavesTheGameStreamAlone) {
  engine::Random::seed(42);
  // These two draws after seed 42 are the reference. The same seed is set again before the first
  // run, and the same two numbers must follow it; had the particles drawn from this stream, the
  // sequence would have moved on.
  const int a = engine::Random::range(1, 1000000);
  const int b = engine::Random::range(1, 1000000);

  auto run = [this]() {
    // Seeding inside the run gives both runs the same start, so their positions can be compared
    // for exact equality.
    ParticleSystem::setRandomSeed(7);
    ParticleConfig cfg;
    cfg.maxParticles = 50;
    cfg.life = 1;
    cfg.speed = 100;
    cfg.speedVar = 50;
    cfg.angleVar = 180;
    auto p = add(cfg);
    advance(0.5);
    wtest::RecordingContext rc;
    p->visit(rc, engine::Affine(), 255);
    std::vector<engine::Vec2> pos;
    for (const auto& v : p->getVertices()) pos.push_back(v.pos);
    p->removeFromParent();
    return pos;
  };
  engine::Random::seed(42);
  const auto first = run();
  EXPECT_EQ(engine::Random::range(1, 1000000), a);
  EXPECT_EQ(engine::Random::range(1, 1000000), b);
  const auto second = run();
  // Two empty lists would be equal as well, so the comparison needs at least one vertex to mean
  // anything.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
}

}  // namespace
