// Our own bugs stop a test build at the assertion that names them (a release
// build logs the assertion once and goes on with the call ignored).
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "CoreFixture.h"
#include "engine/core/Action.h"
#include "engine/core/Assert.h"

using namespace engine;

namespace {

// The label names the case in a failure trace. The message goes into a regular expression, so
// characters special to one would need escaping.
struct Misuse {
  const char* label;
  const char* message;  // in the assertion's line
  std::function<void(Director*, Scene*)> call;
};

// Each call builds the objects it needs, and the steps before its last are legal use: only the
// second runAction, listener registration or addChild may trip the assertion.
const Misuse kMisuses[] = {
    {"null scene pushed", "pushScene with a null scene",
     [](Director* d, Scene*) { d->pushScene(nullptr); }},
    {"null scene replacing", "replaceScene with a null scene",
     [](Director* d, Scene*) { d->replaceScene(nullptr); }},
    {"action run on a second node", "already running on a node",
     [](Director*, Scene* scene) {
       RefPtr<Node> a = Node::create(), b = Node::create();
       scene->addChild(a);
       scene->addChild(b);
       RefPtr<Action> move = MoveBy::create(1.0f, {10, 0});
       a->runAction(move);
       b->runAction(move);
     }},
    {"listener registered twice", "already registered",
     [](Director* d, Scene* scene) {
       RefPtr<EventListenerKeyboard> l = EventListenerKeyboard::create();
       d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
       d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
     }},
    {"child given a second parent", "already has a parent",
     [](Director*, Scene* scene) {
       RefPtr<Node> child = Node::create(), other = Node::create();
       scene->addChild(child);
       other->addChild(child);
     }},
    {"counted object released off the game thread", "released off the game thread",
     [](Director*, Scene*) {
       RefPtr<Node> n = Node::create();
       // n is captured by reference, so the thread drops the only reference to the node. join()
       // keeps n alive meanwhile and makes the abort happen before the call returns.
       std::thread([&n] { n = nullptr; }).join();
     }},
};

class AssertionTest : public CoreTest {};

TEST_F(AssertionTest, OurOwnBugsStopTheTestBuild) {
#if !MG_ASSERTIONS_ABORT
  // In such a build the calls would return normally, and EXPECT_DEATH would fail for every case.
  GTEST_SKIP() << "assertions log instead of aborting in this build";
#endif
  // This style runs the test binary afresh for each death test instead of continuing in a forked
  // copy, which suits a case that starts a thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Misuse& m : kMisuses) {
    SCOPED_TRACE(m.label);
    // The misuse happens in the child process only, so d and scene stay unharmed here for the next
    // case. The .* lets other text stand between the prefix and the message.
    EXPECT_DEATH(m.call(d, scene), std::string("assertion failed: .*") + m.message);
  }
}

}  // namespace
