// When timers and actions fire, at several frame lengths.
#include <vector>

#include "CoreFixture.h"

using namespace engine;

namespace {
// At 0.25 s a frame is longer than some of the delays, so several can end inside one frame. At
// 0.001 s thousands of small steps add up their rounding errors.
const float kSteps[] = {1.0f / 60, 1.0f / 30, 0.25f, 0.001f};

// Every recorded time must lie in the frame where its due time falls.
void expectInFrame(const std::vector<double>& fired, const std::vector<double>& due, float step) {
  // Stops before the loop when a call is missing or extra, so the indexing below stays in range.
  ASSERT_EQ(fired.size(), due.size()) << "step " << step;
  for (size_t i = 0; i < due.size(); ++i) {
    // Callbacks see the time at the end of their frame, so a frame covers the step before the
    // recorded time. With a 0.25 s step, a call due at 0.3 must be recorded at 0.5: not before
    // 0.3, and with a frame start of 0.25 that is not past it.
    EXPECT_GE(fired[i], due[i] - 1e-6) << "call " << i << " step " << step;
    EXPECT_LT(fired[i] - step, due[i] + 1e-6) << "call " << i << " step " << step;
  }
}
}  // namespace

struct TimingCase {
  const char* name;
  // Sets up actions/timers on `n` recording d->getTotalTime() into `fired`;
  // returns the due times.
  std::vector<double> (*setup)(Node* n, std::vector<double>& fired);
  // Goes beyond the last due time, so a late or surplus call is recorded too.
  double runFor;
};

// Time left over when one delay ends has to pass to the next. If each delay began on a fresh
// frame, a 0.25 s step would stretch the chain from 10 s to 25 s.
static std::vector<double> hundredDelays(Node* n, std::vector<double>& fired) {
  std::vector<RefPtr<FiniteTimeAction>> v;
  for (int i = 0; i < 100; ++i) v.emplace_back(DelayTime::create(0.1f));
  v.emplace_back(CallFunc::create([&fired] { fired.push_back(Director::getInstance()->getTotalTime()); }));
  n->runAction(Sequence::createWithVector(v));
  return {10.0};
}

// The Spawn lasts as long as its longest part, 1.25 s and not 0.5 s. The call inside it and the
// one behind it are therefore both due at 1.25, and the last one 0.5 s later.
static std::vector<double> spawnThenCall(Node* n, std::vector<double>& fired) {
  auto rec = [&fired] { fired.push_back(Director::getInstance()->getTotalTime()); };
  n->runAction(Sequence::create(
      Spawn::create(MoveBy::create(0.5f, {10, 0}), Sequence::create(DelayTime::create(1.25f), CallFunc::create(rec))),
      CallFunc::create(rec), DelayTime::create(0.5f), CallFunc::create(rec)));
  return {1.25, 1.25, 1.75};
}

static std::vector<double> repeatedSequence(Node* n, std::vector<double>& fired) {
  auto rec = [&fired] { fired.push_back(Director::getInstance()->getTotalTime()); };
  n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.3f), CallFunc::create(rec)), 5));
  return {0.3, 0.6, 0.9, 1.2, 1.5};
}

static std::vector<double> keyedOnce(Node* n, std::vector<double>& fired) {
  n->scheduleOnce([&fired](float) { fired.push_back(Director::getInstance()->getTotalTime()); },
                  "enableKeypad", 1.0f);
  return {1.0};
}

static std::vector<double> repeatingTimer(Node* n, std::vector<double>& fired) {
  // First after the delay, then every interval, `repeat` more times.
  n->schedule([&fired](float) { fired.push_back(Director::getInstance()->getTotalTime()); }, "tick",
              0.4f, 3, 0.7f);
  // Three repeats make four calls in all, 0.4 s apart after the first.
  return {0.7, 1.1, 1.5, 1.9};
}

TEST_F(CoreTest, TimersAndActionsLandOnTheirFrameAtEveryStep) {
  const TimingCase cases[] = {
      {"100 delays of 0.1 s", hundredDelays, 10.6},
      {"spawn then call", spawnThenCall, 2.5},
      {"repeated sequence", repeatedSequence, 2.0},
      {"keyed once-call", keyedOnce, 2.0},
      {"repeating timer with delay", repeatingTimer, 3.0},
  };
  for (const auto& c : cases) {
    for (float step : kSteps) {
      SCOPED_TRACE(c.name);
      // The due times count from zero, so the director's clock has to restart for each pairing of
      // case and step.
      d->reset();
      RefPtr<Scene> s = Scene::create();
      d->runWithScene(s);
      RefPtr<Node> n = Node::create();
      s->addChild(n);
      // The callbacks write to this vector by reference. No frame runs between its end and the
      // next reset, so they cannot fire after it is gone.
      std::vector<double> fired;
      const std::vector<double> due = c.setup(n, fired);
      run(c.runFor, step);
      expectInFrame(fired, due, step);
    }
  }
}

TEST_F(CoreTest, FixedRunCoversExactSecondsWithoutDrift) {
  RefPtr<Node> n = Node::create();
  scene->addChild(n);
  std::vector<uint64_t> frames;
  n->schedule([&](float) { frames.push_back(d->getTotalFrames()); }, "sec", 1.0f);
  EXPECT_EQ(d->runFixed(100.0), 6000u);
  ASSERT_EQ(frames.size(), 100u);
  // The frame number is compared exactly, so slipping by a single frame anywhere in the 100
  // seconds fails.
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], (i + 1) * 60) << i;
}

TEST_F(CoreTest, ActionsAndTimersStartedDuringAFrameStartWithTheNext) {
  RefPtr<Node> n = Node::create();
  scene->addChild(n);
  double firedAt = -1;
  n->scheduleOnce(
      [&](float) {
        n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { firedAt = d->getTotalTime(); })));
      },
      "start", 0.25f);
  // The timer fires in the frame ending at 0.25 and the action takes its first step in the next
  // one, so 0.5 s of delay ends at 0.75. Stepping it in the frame that started it would give 0.5.
  run(1.0, 0.25f);
  EXPECT_DOUBLE_EQ(firedAt, 0.75);
}

TEST(ElasticEase, EndPointsAreExactAndTheMiddleOvershoots) {
  // A period of zero has to meet the same bounds as the others.
  for (float period : {0.3f, 0.45f, 0.0f}) {
    EXPECT_EQ(EaseElasticInOut::ease(0.0f, period), 0.0f);
    EXPECT_EQ(EaseElasticInOut::ease(1.0f, period), 1.0f);
    // The wide tolerance only asks that the middle lies between 0 and 1.
    EXPECT_NEAR(EaseElasticInOut::ease(0.5f, period), 0.5f, 0.5f);
    float maxV = 0;
    for (int i = 1; i < 100; ++i) maxV = std::max(maxV, EaseElasticInOut::ease(i / 100.0f, period));
    EXPECT_GT(maxV, 1.0f) << period;
  }
}

TEST_F(CoreTest, PopupScaleInWithElasticEaseEndsAtFullSize) {
  RefPtr<Node> popup = Node::create();
  scene->addChild(popup);
  popup->setScale(0);
  popup->runAction(EaseElasticInOut::create(ScaleTo::create(0.2f, 1.0f), 0.3f));
  run(0.1, 1.0f / 60);
  EXPECT_GT(popup->getScale(), 0.0f);
  run(0.2, 1.0f / 60);
  // Compared exactly: the ease passes 1 on its way, but the last step must land on the target
  // itself.
  EXPECT_EQ(popup->getScale(), 1.0f);
  EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
}

TEST_F(CoreTest, RepeatedRotateToKeepsTurning) {
  RefPtr<Node> wheel = Node::create();
  scene->addChild(wheel);
  // The target is an absolute angle, so from the second round on the node already stands at 720. A
  // round that simply started from there would not turn at all.
  wheel->runAction(RepeatForever::create(RotateTo::create(7.0f, 720.0f)));
  run(3.5, 1.0f / 60);
  EXPECT_NEAR(wheel->getRotation(), 360.0f, 2.0f);
  run(7.0, 1.0f / 60);  // halfway through the second turn
  // One frame turns the wheel by about 1.7 degrees, hence the tolerance of 2.
  EXPECT_NEAR(std::fmod(wheel->getRotation(), 720.0f), 360.0f, 2.0f);
  run(7.0, 1.0f / 60);  // and the third
  EXPECT_NEAR(std::fmod(wheel->getRotation(), 720.0f), 360.0f, 2.0f);

  // A counted repeat turns each time too and ends on the target.
  RefPtr<Node> n = Node::create();
  scene->addChild(n);
  n->runAction(Repeat::create(RotateTo::create(1.0f, 720.0f), 3));
  run(1.5, 1.0f / 60);
  // Halfway through the second of three turns the angle reads 360 and not 1080, because each round
  // counts up to the same target again.
  EXPECT_NEAR(n->getRotation(), 360.0f, 8.0f);
  run(1.6, 1.0f / 60);
  EXPECT_EQ(n->getRotation(), 720.0f);
}

TEST_F(CoreTest, IntervalActionsReachTheirEndValues) {
  RefPtr<Node> n = Node::create();
  scene->addChild(n);
  n->setPosition(10, 10);
  n->setOpacity(0);
  // MoveTo and BezierBy both drive the position at once and have to add up instead of overwriting
  // each other: 100.3 from the move plus 20 from the curve gives x = 120.3, while the curve ends
  // with no change in y.
  n->runAction(Spawn::create(MoveTo::create(0.3f, {100.3f, 200.7f}), ScaleTo::create(0.3f, 0.9f, 1.1f),
                             FadeIn::create(0.3f), TintTo::create(0.3f, 150, 150, 150),
                             BezierBy::create(0.3f, {{0, 50}, {20, 50}, {20, 0}})));
  // Two frames of 0.25 s, the second running past the 0.3 s duration, so the values must stop at
  // their targets and not overshoot.
  run(0.5, 0.25f);
  EXPECT_NEAR(n->getPositionX(), 120.3f, 1e-3);
  EXPECT_NEAR(n->getPositionY(), 200.7f, 1e-3);
  EXPECT_EQ(n->getScaleX(), 0.9f);
  EXPECT_EQ(n->getScaleY(), 1.1f);
  EXPECT_EQ(n->getOpacity(), 255);
  EXPECT_EQ(n->getColor(), Color3B(150, 150, 150));
}

namespace {
struct Frame : Ref {
  explicit Frame(int i) : id(i) {}
  int id;
};
// Offers both target interfaces that the actions below work through, and logs the id of each frame
// it is given. Any frame passed in has to be a Frame, since the cast is unchecked.
struct FramedNode : Node, AnimationFrameTarget, PercentageTarget {
  void setDisplayFrame(Ref* f) override {
    frame.reset(f);
    shown.push_back(static_cast<Frame*>(f)->id);
  }
  Ref* getDisplayFrame() const override { return frame.get(); }
  void setPercentage(float p) override { pct = p; }
  float getPercentage() const override { return pct; }
  RefPtr<Ref> frame;
  std::vector<int> shown;
  float pct = 0;
};
}  // namespace

TEST_F(CoreTest, AnimateShowsEveryFrameAndRestoresTheOriginal) {
  RefPtr<FramedNode> n = makeRef<FramedNode>();
  scene->addChild(n);
  // Set directly and not through setDisplayFrame(), so the original frame enters `shown` only when
  // it is restored.
  n->frame = makeRef<Frame>(0);
  std::vector<RefPtr<Ref>> frames;
  for (int i = 1; i <= 4; ++i) frames.push_back(makeRef<Frame>(i));
  RefPtr<Animation> anim = Animation::create(frames, 0.1f, 2);
  anim->setRestoreOriginalFrame(true);
  n->runAction(Animate::create(anim));
  run(1.0, 1.0f / 60);
  // Two loops of four frames, then the original with id 0.
  EXPECT_EQ(n->shown, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 0}));

  n->runAction(ProgressTo::create(1.0f, 80.0f));
  run(0.5, 1.0f / 60);
  EXPECT_NEAR(n->pct, 40.0f, 1.0f);
  run(0.6, 1.0f / 60);
  EXPECT_EQ(n->pct, 80.0f);
  n->runAction(ProgressFromTo::create(0.2f, 100.0f, 0.0f));
  run(0.3, 1.0f / 60);
  EXPECT_EQ(n->pct, 0.0f);
}

TEST_F(CoreTest, SchedulingAKeyAgainReplacesIt) {
  RefPtr<Node> n = Node::create();
  scene->addChild(n);
  std::vector<std::string> calls;
  n->scheduleOnce([&](float) { calls.push_back("first"); }, "next_View", 1.0f);
  n->scheduleOnce([&](float) { calls.push_back("second"); }, "next_View", 2.0f);
  EXPECT_TRUE(n->isScheduled("next_View"));
  run(1.5, 1.0f / 60);
  EXPECT_TRUE(calls.empty());
  run(1.0, 1.0f / 60);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_FALSE(n->isScheduled("next_View"));

  // Rescheduling from inside its own callback, and unscheduling.
  int count = 0;
  // The function captures itself by reference, so it must outlive its pending timers.
  std::function<void(float)> again = [&](float) {
    if (++count < 3) n->scheduleOnce(again, "chain", 0.5f);
  };
  n->scheduleOnce(again, "chain", 0.5f);
  n->schedule([&](float) { calls.push_back("never"); }, "gone", 0.1f);
  n->unschedule("gone");
  run(2.0, 1.0f / 30);
  // Calls fall due at 0.5, 1.0 and 1.5 s. The key set from inside the callback must survive the
  // end of the once-call that is just finishing.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(calls.size(), 1u);
}
