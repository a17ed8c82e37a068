#pragma once
// The desktop window: an SDL window with an accelerated renderer (software
// when there is none), its RenderContext, and the translation of SDL events
// into the engine's input and lifecycle notices.
//
//   left mouse button     touch 0: began on press, moved while held, ended on release
//   Escape, Backspace, AC Back   KeyCode::Back (pressed / released)
//   minimised / restored  Application::applicationDidEnterBackground /
//   (or the app events)   applicationWillEnterForeground, once per change
//   quit                  quitRequested() becomes true
//
// Pixels become design units through Viewport::pixelToDesign (PointerInput), the
// same path the automation script uses.
#include <memory>
#include <string>

#include "engine/core/EventDispatcher.h"
#include "engine/render/SdlRenderContext.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

// One pointer (touch id 0) fed in window pixels (origin top-left).
class PointerInput {
 public:
  void press(float px, float py);
  // Ignored unless the pointer is down.
  void move(float px, float py);
  void release(float px, float py);
  bool isDown() const { return down_; }

 private:
  Vec2 toDesign(float px, float py) const;
  bool down_ = false;
  Vec2 start_, last_;
};

// The engine key for an SDL key code (KeyCode::Unknown for keys the game ignores).
KeyCode keyCodeFromSdl(int sdlKey);

class DesktopWindow {
 public:
  // Creates a w x h window (not resizable) with vsync. Null (logged) when the
  // display cannot give one. Initialises SDL video on first use.
  static std::unique_ptr<DesktopWindow> create(int width, int height, const std::string& title);
  ~DesktopWindow();

  SdlRenderContext* context() { return ctx_.get(); }
  int pixelWidth() const { return w_; }
  int pixelHeight() const { return h_; }
  bool vsync() const { return vsync_; }
  // Presents wait for the display's refresh (on) or not (off), where the
  // renderer can change it.
  void setVsync(bool on);

  // Handles every pending event. Returns false once a quit was requested.
  bool pumpEvents();
  void handleEvent(const SDL_Event& e);
  bool quitRequested() const { return quit_; }
  bool inBackground() const { return background_; }
  PointerInput& pointer() { return pointer_; }
  // The lifecycle notices, each sent once per change (also used by scripts).
  void enterBackground();
  void enterForeground();

 private:
  DesktopWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderContext> ctx_;
  int w_ = 0, h_ = 0;
  bool vsync_ = false;
  bool quit_ = false;
  bool background_ = false;
  PointerInput pointer_;
};

// True when a display server is named in the environment (DISPLAY or WAYLAND_DISPLAY).
bool displayAvailable();

}  // namespace engine
