// The desktop window under SDL's dummy video driver: SDL events become
// touches in design units, the back key and lifecycle notices.
#include <SDL.h>

#include "RenderTestSupport.h"
#include "engine/app/Application.h"
#include "engine/app/DesktopWindow.h"
#include "engine/platform/Device.h"

using namespace engine;

namespace {

// Counts the lifecycle notices. The test never hands this object to the window, so the notices
// have to find it through the Application base class.
class CountingApp : public Application {
 public:
  int background = 0, foreground = 0;
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override { ++background; }
  void applicationWillEnterForeground() override { ++foreground; }
};

// Records what the dispatcher delivers. The callbacks keep a plain pointer to this node, so it has
// to outlive their use, and listen() should be called once: a second call would add a second pair
// of listeners and record each event twice.
class Recorder : public Node {
 public:
  struct Seen {
    TouchPhase phase;
    Vec2 at;
  };
  std::vector<Seen> touches;
  std::vector<std::pair<KeyCode, bool>> keys;
  void listen() {
    auto t = EventListenerTouchAllAtOnce::create();
    auto rec = [this](TouchPhase ph) {
      return [this, ph](const std::vector<Touch>& ts) {
        // Takes the first touch alone, which suits a mouse, and relies on the list not being
        // empty.
        touches.push_back({ph, ts[0].getLocation()});
      };
    };
    t->onTouchesBegan = rec(TouchPhase::Began);
    t->onTouchesMoved = rec(TouchPhase::Moved);
    t->onTouchesEnded = rec(TouchPhase::Ended);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(t, this);
    auto k = EventListenerKeyboard::create();
    k->onKeyPressed = [this](KeyCode c) { keys.emplace_back(c, true); };
    k->onKeyReleased = [this](KeyCode c) { keys.emplace_back(c, false); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(k, this);
  }
};

class WindowInputTest : public rendertest::RenderFixture {};

// Fills the union member that belongs to the event type. For motion, button only tells whether the
// left button is held: 0 means a free move, anything else a drag.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = button ? SDL_BUTTON_LMASK : 0;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

TEST_F(WindowInputTest, EventsBecomeTouchesKeysAndNotices) {
  // A 16:9 window: fixed height, 1.6875 pixels per design unit.
  Viewport::install(std::make_unique<Viewport>(1920, 1080));
  // The scale is 1080 / 640 = 1.6875. With the height fixed, the visible width becomes 1920 /
  // 1.6875, about 1137.8 units, and not the 1136 asked for.
  Viewport::getInstance()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedHeight);
  std::unique_ptr<DesktopWindow> w = DesktopWindow::create(1920, 1080, "test");
  if (!w) GTEST_SKIP() << "no SDL video driver at all";
  EXPECT_TRUE(Device::isWindowAvailable());
  CountingApp app;
  RefPtr<Scene> scene = Scene::create();
  RefPtr<Recorder> rec(new Recorder());
  scene->addChild(rec);
  rec->listen();
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->mainLoop(1.0f / 60);

  w->handleEvent(mouse(SDL_MOUSEMOTION, 10, 10, 0));  // not held: nothing
  // SDL counts y downwards from the top, design units upwards from the bottom, so pixel (0, 1080)
  // is the design origin.
  w->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 0, 1080));
  w->handleEvent(mouse(SDL_MOUSEMOTION, 1920 / 2, 540));
  w->handleEvent(mouse(SDL_MOUSEBUTTONUP, 1920, 0));
  w->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));  // other buttons: nothing
  // Five events went in; the free move and the right button must leave no trace.
  ASSERT_EQ(rec->touches.size(), 3u);
  EXPECT_EQ(rec->touches[0].phase, TouchPhase::Began);
  EXPECT_NEAR(rec->touches[0].at.x, 0, 1e-3);
  EXPECT_NEAR(rec->touches[0].at.y, 0, 1e-3);
  EXPECT_EQ(rec->touches[1].phase, TouchPhase::Moved);
  // 540 pixels from the bottom divided by 1.6875 gives 320, half the design height.
  EXPECT_NEAR(rec->touches[1].at.y, 320, 1e-3);
  EXPECT_EQ(rec->touches[2].phase, TouchPhase::Ended);
  EXPECT_NEAR(rec->touches[2].at.x, 1920 / 1.6875f, 1e-2);
  EXPECT_NEAR(rec->touches[2].at.y, 640, 1e-3);

  // Three of the four keys count as the back key and the letter is ignored. With a press and a
  // release each, that makes 6 entries, presses at the even places.
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_a}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    w->handleEvent(e);
    e.type = SDL_KEYUP;
    w->handleEvent(e);
  }
  ASSERT_EQ(rec->keys.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(rec->keys[i].first, KeyCode::Back);
    EXPECT_EQ(rec->keys[i].second, i % 2 == 0);
  }

  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.event = SDL_WINDOWEVENT_MINIMIZED;
  w->handleEvent(win);
  w->handleEvent(win);  // a second notice of the same change is not repeated
  win.window.event = SDL_WINDOWEVENT_RESTORED;
  w->handleEvent(win);
  w->handleEvent(win);
  EXPECT_EQ(app.background, 1);
  EXPECT_EQ(app.foreground, 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  w->handleEvent(quit);
  EXPECT_TRUE(w->quitRequested());
  // Destroying the window must also withdraw it from Device.
  w.reset();
  EXPECT_FALSE(Device::isWindowAvailable());
}

}  // namespace
