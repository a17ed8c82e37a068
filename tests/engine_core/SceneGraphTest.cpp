// Transforms, hit tests, ownership and the scene stack.
#include <thread>

#include "CoreFixture.h"
#include "engine/core/MainThread.h"

using namespace engine;

namespace {
// Reports its own destruction through the flag, so a test can tell when the last reference went.
// The flag is written through a raw pointer and has to outlive the node.
struct Tracked : Node {
  explicit Tracked(bool* gone) : gone_(gone) {}
  ~Tracked() override { *gone_ = true; }
  bool* gone_;
};
void expectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.origin.x, x, 1e-3);
  EXPECT_NEAR(r.origin.y, y, 1e-3);
  EXPECT_NEAR(r.size.width, w, 1e-3);
  EXPECT_NEAR(r.size.height, h, 1e-3);
}
}  // namespace

TEST_F(CoreTest, HitTestsThroughRotatedAndScaledParents) {
  RefPtr<Node> parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2.0f);
  parent->setRotation(90.0f);  // clockwise: +x now points down
  scene->addChild(parent);
  RefPtr<Node> button = Node::create();
  button->setContentSize({50, 20});
  button->setAnchorPoint({0.5f, 0.5f});
  button->setPosition(10, 0);
  parent->addChild(button);

  // The point {25, 10} is the anchor of the 50 x 20 button, so it sits at the button's position
  // (10, 0). The parent doubles that to (20, 0), turns it clockwise to (0, -20) and adds its own
  // (100, 100), which gives (100, 80).
  expectNear(button->convertToWorldSpace({25, 10}), {100, 80});
  // This corner lies at (-15, -10) in the parent's space. Doubled it is (-30, -20), turned (-20,
  // 30), and moved (80, 130).
  expectNear(button->convertToWorldSpace({0, 0}), {80, 130});
  expectNear(button->convertToNodeSpace({100, 80}), {25, 10});
  expectRect(button->getBoundingBox(), -15, -10, 50, 20);

  // The usual tap test: the touch in the parent's space against the box.
  auto hit = [&](Vec2 world) { return button->getBoundingBox().containsPoint(parent->convertToNodeSpace(world)); };
  EXPECT_TRUE(hit({100, 80}));
  // Maps back to (-14.5, -9.5) in the parent's space, half a unit inside the box corner at (-15,
  // -10).
  EXPECT_TRUE(hit({81, 129}));
  EXPECT_FALSE(hit({150, 80}));   // would be inside without the rotation
  // Maps back to (-20, 0), left of the box edge at -15.
  EXPECT_FALSE(hit({100, 140}));

  button->setRotation(90.0f);
  button->setScale(1.0f, 2.0f);
  // Scale applies before rotation: 50 x 20 grows to 50 x 40, and the quarter turn swaps the sides
  // to 40 x 50, still centred on (10, 0).
  expectRect(button->getBoundingBox(), -10, -25, 40, 50);

  // Layers ignore their anchor for position but scale about their centre.
  RefPtr<Layer> layer = Layer::create();
  scene->addChild(layer);
  layer->setScale(0.5f);
  expectNear(layer->convertToWorldSpace({568, 320}), {568, 320});
  // The corner ends up half as far from the centre as before: 568 - 284 = 284 and 320 - 160 = 160.
  expectNear(layer->convertToWorldSpace({0, 0}), {284, 160});
}

TEST_F(CoreTest, ChildrenKeepInsertionOrderWithinAZ) {
  RefPtr<Node> p = Node::create();
  const int zs[] = {3, 0, 3, -1, 0};
  // The loop index becomes the tag, so a tag tells when a child was added, whatever its z.
  for (int i = 0; i < 5; ++i) p->addChild(Node::create(), zs[i], i);
  std::vector<int> tags;
  for (auto& c : p->getChildren()) tags.push_back(c->getTag());
  // z -1 holds tag 3, z 0 holds tags 1 and 4, and z 3 holds tags 0 and 2.
  EXPECT_EQ(tags, (std::vector<int>{3, 1, 4, 0, 2}));
  EXPECT_EQ(p->getChildByTag(2)->getLocalZOrder(), 3);
  p->getChildByTag(0)->setName("zero");
  EXPECT_EQ(p->getChildByName("zero"), p->getChildByTag(0));
  EXPECT_EQ(p->getChildByName("none"), nullptr);
  p->removeChildByTag(3);
  EXPECT_EQ(p->getChildrenCount(), 4u);
  p->removeAllChildren();
  EXPECT_EQ(p->getChildrenCount(), 0u);
}

TEST_F(CoreTest, OpacityCascadesWhenDrawn) {
  struct Recorder : RenderContext {
    std::vector<Color4B> fills;
    void fillRect(const Affine&, const Rect&, Color4B c) override { fills.push_back(c); }
  } rec;
  RefPtr<Node> holder = Node::create();
  holder->setOpacity(128);
  scene->addChild(holder);
  holder->addChild(LayerColor::create({0, 0, 0, 200}, 10, 10));
  // If hidden nodes were drawn, this layer would add a second fill and break the count below.
  RefPtr<LayerColor> hidden = LayerColor::create({1, 1, 1, 255});
  hidden->setVisible(false);
  scene->addChild(hidden);
  d->setRenderContext(&rec);
  d->mainLoop(1.0f / 60);
  ASSERT_EQ(rec.fills.size(), 1u);
  // Integer division: 25600 / 255 gives 100.
  EXPECT_EQ(rec.fills[0].a, 200 * 128 / 255);
  EXPECT_EQ(holder->getChildren()[0]->getDisplayedOpacity(), 200 * 128 / 255);
}

TEST_F(CoreTest, NodesThatRemoveThemselvesStayValidUntilTheirCallbackEnds) {
  bool goneA = false, goneB = false, goneC = false;
  bool afterRemove = false;
  {
    // The local references end with this block, which leaves the scene as the owner, so removal
    // from the scene can destroy both nodes.
    RefPtr<Node> a = makeRef<Tracked>(&goneA);
    RefPtr<Node> b = makeRef<Tracked>(&goneB);
    scene->addChild(a);
    scene->addChild(b);
    // CallFunc comes after RemoveSelf, so it runs only if the sequence outlasts the removal of its
    // own node.
    a->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&] { afterRemove = true; })));
    // The timer captures a raw pointer because a captured RefPtr would itself keep the node alive,
    // and the test would no longer show that the scheduler does.
    Node* rawB = b.get();
    b->scheduleOnce(
        [rawB](float) {
          rawB->removeFromParent();
          rawB->setTag(7);  // still alive: the scheduler holds it through the call
          rawB->stopAllActions();
        },
        "bye", 0.1f);
  }
  run(0.2, 1.0f / 60);
  EXPECT_TRUE(goneA);
  EXPECT_TRUE(goneB);
  EXPECT_TRUE(afterRemove);

  // A screen member keeps its node even after the node left its parent.
  RefPtr<Node> member = makeRef<Tracked>(&goneC);
  scene->addChild(member);
  member->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
  run(0.2, 1.0f / 60);
  EXPECT_FALSE(goneC);
  EXPECT_EQ(member->getParent(), nullptr);
  member->removeFromParent();  // no parent: nothing happens
  Node::create()->removeFromParent();
  member = nullptr;
  EXPECT_TRUE(goneC);
}

// Removed without cleanup, a node's timers and actions (and its children's)
// resume when it is added again; with cleanup they are gone.
TEST_F(CoreTest, RemoveFromParentAndCleanupHonoursItsArgument) {
  for (bool cleanup : {false, true}) {
    SCOPED_TRACE(cleanup);
    RefPtr<Node> n = Node::create(), child = Node::create();
    n->addChild(child);
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "tick", 0.1f);
    // Half of this move is done when the node is removed. If the action survives, the child ends
    // on exactly 100 after the second run; if not, it stays near 50.
    child->runAction(MoveBy::create(1.0f, {100, 0}));
    run(0.5, 1.0f / 60);
    n->removeFromParentAndCleanup(cleanup);
    EXPECT_EQ(n->getParent(), nullptr);
    scene->addChild(n);
    const int before = ticks;
    run(1.0, 1.0f / 60);
    EXPECT_EQ(ticks > before, !cleanup);
    EXPECT_EQ(child->getPositionX() == 100.0f, !cleanup) << child->getPositionX();
    EXPECT_EQ(n->isScheduled("tick"), !cleanup);
    // Without this the scene would keep the node of the first pass, whose timer still runs and
    // writes to a `ticks` that ended with that pass.
    n->removeFromParent();
  }
}

TEST_F(CoreTest, DestroyingANodeDropsItsTimersAndActions) {
  int calls = 0;
  bool gone = false;
  {
    RefPtr<Node> n = makeRef<Tracked>(&gone);
    scene->addChild(n);
    n->schedule([&](float) { ++calls; }, "tick", 0.0f);
    n->scheduleUpdate();
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.01f), CallFunc::create([&] { ++calls; }))));
    run(0.1, 1.0f / 60);
    EXPECT_GT(calls, 0);
    // A parent removing all its children while other nodes' callbacks run.
    RefPtr<Node> killer = Node::create();
    scene->addChild(killer);
    // The callback also removes `killer`, the node whose own timer is being run.
    killer->scheduleOnce([&](float) { scene->removeAllChildren(); }, "k", 0.05f);
  }
  run(0.1, 1.0f / 60);
  EXPECT_TRUE(gone);
  const int before = calls;
  // Both the timer and the endless action add to `calls`, so either one surviving its node would
  // raise the count during this half second.
  run(0.5, 1.0f / 60);
  EXPECT_EQ(calls, before);
}

TEST_F(CoreTest, StoppingActionsFromTheirOwnCallback) {
  RefPtr<Node> n = Node::create();
  scene->addChild(n);
  int calls = 0;
  Node* raw = n.get();
  // The callback stops the very sequence that is calling it. The MoveBy behind it must then never
  // get a step, which is why x has to stay at exactly 0.
  n->runAction(RepeatForever::create(Sequence::create(
      DelayTime::create(0.1f), CallFunc::create([&, raw] {
        ++calls;
        raw->stopAllActions();
      }),
      MoveBy::create(1.0f, {100, 0}))));
  // Lasts longer than the run and moves only along y, so it can end early only by being stopped
  // and cannot disturb the check on x.
  auto tagged = MoveBy::create(5.0f, {0, 100});
  tagged->setTag(42);
  n->runAction(tagged);
  run(1.0, 1.0f / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(n->getPositionX(), 0.0f);

  n->runAction(tagged);  // finished/stopped actions can be run again
  EXPECT_EQ(n->getActionByTag(42), tagged.get());
  n->stopActionByTag(42);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(CoreTest, SceneChangesWaitForTheNextFrame) {
  RefPtr<Scene> next = Scene::create();
  bool gone = false;
  {
    RefPtr<Node> n = makeRef<Tracked>(&gone);
    scene->addChild(n);
    Node* raw = n.get();
    n->scheduleOnce(
        [&, raw](float) {
          d->replaceScene(next);
          raw->setTag(3);  // the old scene is intact until the next frame
          EXPECT_EQ(d->getRunningScene(), scene.get());
        },
        "next_View", 0.1f);
  }
  // Ends with the frame in which the callback asks for the new scene, so the switch is still
  // pending here.
  run(0.1, 1.0f / 60);
  EXPECT_EQ(d->getRunningScene(), scene.get());
  // Gives up the fixture's reference. From here the director is what keeps the old scene and its
  // node alive, so the switch in the next frame destroys them.
  scene = nullptr;
  EXPECT_FALSE(gone);
  d->mainLoop(1.0f / 60);
  EXPECT_EQ(d->getRunningScene(), next.get());
  EXPECT_TRUE(gone);
  EXPECT_TRUE(next->isRunning());

  // `next` replaced the old scene instead of covering it, so popping it leaves the stack empty.
  d->popScene();
  d->mainLoop(1.0f / 60);
  EXPECT_EQ(d->getRunningScene(), nullptr);
  d->popScene();  // nothing left: logged, no crash
  d->mainLoop(1.0f / 60);
}

TEST_F(CoreTest, APushedUnderSceneHoldsUntilItIsOnTopAgain) {
  RefPtr<Node> n = Node::create();
  scene->addChild(n);
  struct Counter : Node {
    int updates = 0;
    void update(float) override { ++updates; }
  };
  RefPtr<Counter> c = makeRef<Counter>();
  n->addChild(c);
  c->scheduleUpdate();
  int ticks = 0, touches = 0, keys = 0;
  bool once = false;
  n->schedule([&](float) { ++ticks; }, "tick", 0.1f);
  n->scheduleOnce([&](float) { once = true; }, "once", 1.0f);
  // Moves 100 units a second, which makes x a clock for the time this scene has been running:
  // about 50 after the first half second.
  n->runAction(MoveBy::create(2.0f, {200, 0}));
  auto tl = EventListenerTouchAllAtOnce::create();
  tl->onTouchesBegan = [&](const std::vector<Touch>&) { ++touches; };
  // The listener is tied to `n`, so it falls silent while `n` is not running and needs no removal
  // or new registration around the push.
  d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(tl, n);
  auto kl = EventListenerKeyboard::create();
  kl->onKeyPressed = [&](KeyCode k) { keys += k == KeyCode::Back; };
  d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(kl, n);

  run(0.5, 1.0f / 60);
  const int ticks0 = ticks, updates0 = c->updates;
  const float x0 = n->getPositionX();
  EXPECT_NEAR(x0, 50.0f, 2.0f);

  RefPtr<Scene> over = Scene::create();
  d->pushScene(over);
  d->mainLoop(1.0f / 60);  // the push happens at the start of this frame
  EXPECT_EQ(d->getRunningScene(), over.get());
  EXPECT_FALSE(n->isRunning());
  // Taken after the frame that did the push, so the test does not depend on whether the old scene
  // got a last step in it. The later checks only ask that the counts did not fall.
  const int ticks1 = ticks, updates1 = c->updates;
  const float x1 = n->getPositionX();
  // Long enough for the once-call to fire and the move to finish if the covered scene's time went
  // on.
  run(5.0, 1.0f / 60);
  d->tap({10, 10});
  d->dispatchKey(KeyCode::Back, true);
  EXPECT_EQ(ticks, ticks1);
  EXPECT_EQ(c->updates, updates1);
  EXPECT_EQ(n->getPositionX(), x1);
  EXPECT_FALSE(once);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(keys, 0);

  d->popScene();
  d->mainLoop(1.0f / 60);
  EXPECT_EQ(d->getRunningScene(), scene.get());
  run(1.0, 1.0f / 60);
  EXPECT_GT(ticks, ticks1);
  EXPECT_GT(c->updates, updates1);
  EXPECT_GT(ticks1, ticks0 - 1);
  EXPECT_GT(updates1, updates0 - 1);
  EXPECT_TRUE(once);  // 0.5 s before the push + about 0.5 s after the pop
  // About 1.5 s of running time at 100 units a second. One frame is about 1.7 units, so the
  // tolerance leaves room for the frames around the push and the pop.
  EXPECT_NEAR(n->getPositionX(), 150.0f, 4.0f);
  d->tap({10, 10});
  d->dispatchKey(KeyCode::Back, true);
  EXPECT_EQ(touches, 1);
  EXPECT_EQ(keys, 1);
}

TEST_F(CoreTest, ListenersHearInReverseDrawingOrderWhenEnabledAndRunning) {
  std::vector<std::string> heard;
  // Gives a node one touch and one key listener but returns only the touch listener, so disabling
  // the result leaves the node's key listener working.
  auto listen = [&](Node* node, const std::string& name) {
    auto l = EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [&heard, name](const std::vector<Touch>& t) {
      ASSERT_EQ(t.size(), 1u);
      EXPECT_EQ(t[0].getLocation(), Vec2(5, 6));
      heard.push_back(name);
    };
    auto k = EventListenerKeyboard::create();
    k->onKeyReleased = [&heard, name](KeyCode) { heard.push_back("key " + name); };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(k, node);
    return l;
  };
  RefPtr<Node> low = Node::create(), mid = Node::create(), top = Node::create(), topChild = Node::create(),
               below = Node::create(), detached = Node::create();
  scene->addChild(mid, 0);
  scene->addChild(top, 5);
  scene->addChild(low, 0);  // same z as mid, added later: drawn over mid
  scene->addChild(below, -1);
  top->addChild(topChild);
  listen(scene, "scene");
  listen(mid, "mid");
  listen(low, "low");
  auto topL = listen(top, "top");
  listen(topChild, "topChild");
  listen(below, "below");
  // This node never joins the scene, so its name must be missing from every list below.
  listen(detached, "detached");

  d->dispatchTouches(TouchPhase::Began, {Touch(1, {5, 6})});
  // Drawing goes below, scene, mid, low, top, topChild: a child with negative z is drawn before
  // its parent, the others after it. Listeners hear in the reverse of that.
  EXPECT_EQ(heard, (std::vector<std::string>{"topChild", "top", "low", "mid", "scene", "below"}));

  heard.clear();
  topL->setEnabled(false);
  // Drops both of mid's listeners, so mid is missing from the key list at the end as well.
  d->getEventDispatcher()->removeEventListenersForNode(mid);
  d->dispatchTouches(TouchPhase::Began, {Touch(1, {5, 6})});
  EXPECT_EQ(heard, (std::vector<std::string>{"topChild", "low", "scene", "below"}));

  heard.clear();
  topL->setEnabled(true);
  // The scene must hold the last reference, so that the removal in the next statement destroys the
  // node.
  low = nullptr;
  // The children are sorted as below, mid, low, top, which puts `low` at index 2.
  scene->removeChild(scene->getChildren()[2]);  // `low` goes, with its listeners
  d->dispatchKey(KeyCode::Back, false);
  EXPECT_EQ(heard, (std::vector<std::string>{"key topChild", "key top", "key scene", "key below"}));
}

TEST_F(CoreTest, RunOnMainThreadFromAnotherThreadRunsAtTheNextFrame) {
  std::vector<int> order;
  RefPtr<Node> n = Node::create();
  scene->addChild(n);
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      d->runOnMainThread([&order, i, &n] {
        order.push_back(i);
        if (i == 2) n->setTag(99);
      });
  });
  // Joining first means all three calls are queued before `order` is read, and that the worker is
  // done with the locals it captured.
  worker.join();
  // Still empty after the worker has ended, so the calls did not run on the worker's thread.
  EXPECT_TRUE(order.empty());
  d->mainLoop(1.0f / 60);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(n->getTag(), 99);

  // Stopped animation: queued work still arrives, time and actions hold.
  d->stopAnimation();
  n->runAction(MoveBy::create(1.0f, {100, 0}));
  d->runOnMainThread([&] { order.push_back(3); });
  // Zero seconds steps no frame at all. A longer run would never return here, because it waits for
  // getTotalTime(), which does not advance while animation is stopped.
  run(0.0, 1.0f / 60);
  d->mainLoop(0.5f);
  EXPECT_EQ(order.back(), 3);
  EXPECT_EQ(n->getPositionX(), 0.0f);
  // Only the single frame before stopAnimation() counts; the 0.5 s passed to mainLoop() is not
  // added.
  EXPECT_NEAR(d->getTotalTime(), 1.0 / 60, 1e-6);
}

TEST_F(CoreTest, ResetReleasesCallbacksHoldingTheLastReferenceToNodes) {
  bool gone1 = false, gone2 = false, gone3 = false;
  RefPtr<Node> holder = Node::create();
  scene->addChild(holder);
  {
    // None of the three joins the scene. Once the block ends, each is owned through a callback: a
    // by an action, b by a timer and c by a key listener.
    RefPtr<Node> a = makeRef<Tracked>(&gone1), b = makeRef<Tracked>(&gone2), c = makeRef<Tracked>(&gone3);
    a->runAction(DelayTime::create(1.0f));  // registered in the action manager
    b->scheduleOnce([](float) {}, "x", 1.0f);
    holder->runAction(CallFunc::create([a] { a->setTag(1); }));
    holder->scheduleOnce([b](float) { b->setTag(1); }, "hold", 5.0f);
    auto l = EventListenerKeyboard::create();
    l->onKeyPressed = [c](KeyCode) { c->setTag(1); };
    c->scheduleOnce([](float) {}, "y", 1.0f);
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, holder);
  }
  // Dropping the callback releases the last reference to b, so b is destroyed during this call
  // while its own timer "x" is still pending.
  holder->unschedule("hold");
  EXPECT_TRUE(gone2);
  // The test lets go of its own references first, so what reset() releases is all that still holds
  // a and c.
  holder = nullptr;
  scene = nullptr;
  d->reset();
  EXPECT_TRUE(gone1);
  EXPECT_TRUE(gone3);
  // A frame after the reset would expose a timer or action left behind for a destroyed node.
  d->mainLoop(1.0f / 60);
}

TEST_F(CoreTest, ThePersistentNodeRunsWhateverTheSceneStack) {
  int ticks = 0;
  d->getPersistentNode()->schedule([&](float) { ++ticks; }, "poll", 0.5f);
  d->pushScene(Scene::create());
  run(1.0, 1.0f / 60);
  d->popScene();
  // The second pop takes the fixture's scene too, so the last two ticks come with no scene
  // running.
  d->popScene();
  run(1.0, 1.0f / 60);
  // Two runs of 1 s at one tick each 0.5 s; a restart or pause at a scene change would alter the
  // count.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(d->getRunningScene(), nullptr);
}
