/*
 * Opens an SDL window, drains its event queue and passes input to the Director and lifecycle
 * changes to the Application. Each event goes from pumpEvents to handleEvent; left-button events
 * go on to PointerInput, which converts pixels to design units and sends them as touch 0. The
 * window, renderer and render context are built in that order and destroyed in reverse, because
 * each rests on the one before.
 */
#include "engine/app/DesktopWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/render/Viewport.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace engine {

Vec2 PointerInput::toDesign(float px, float py) const {
  if (Viewport* v = Viewport::getInstance()) {
    float x = 0, y = 0;
    v->pixelToDesign(px, py, &x, &y);
    return Vec2(x, y);
  }
  // No view: pixels are design units with y flipped over the design height.
  return Vec2(px, Director::getInstance()->getDesignSize().height - py);
}

void PointerInput::press(float px, float py) {
  // A second press without a release ends the first touch here, so every Began is matched by an
  // Ended before the next Began.
  if (down_) release(px, py);
  down_ = true;
  start_ = last_ = toDesign(px, py);
  Director::getInstance()->dispatchTouches(TouchPhase::Began, {Touch(0, start_, start_, start_)});
}

void PointerInput::move(float px, float py) {
  if (!down_) return;
  const Vec2 p = toDesign(px, py);
  // Motion that lands on the same design point sends nothing, so a Moved touch has a real change
  // between its previous and current points.
  if (p == last_) return;
  Director::getInstance()->dispatchTouches(TouchPhase::Moved, {Touch(0, p, last_, start_)});
  last_ = p;
}

void PointerInput::release(float px, float py) {
  if (!down_) return;
  // Cleared before the dispatch, so a handler that calls release again does not send a second
  // Ended.
  down_ = false;
  const Vec2 p = toDesign(px, py);
  Director::getInstance()->dispatchTouches(TouchPhase::Ended, {Touch(0, p, last_, start_)});
  last_ = p;
}

KeyCode keyCodeFromSdl(int k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return KeyCode::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION:
      return KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Enter;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_DOWN:
      return KeyCode::Down;
    default:
      return KeyCode::Unknown;
  }
}

void DesktopWindow::setVsync(bool on) {
  // SDL returns 0 on success; on failure vsync_ keeps describing the mode still in force.
  if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
}

bool displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x && *x) || (w && *w);
}

std::unique_ptr<DesktopWindow> DesktopWindow::create(int width, int height,
                                                     const std::string& title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log("window: no video: %s", SDL_GetError());
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                width, height, SDL_WINDOW_SHOWN);
  if (!w->window_) {
    log("window: cannot open a %dx%d window: %s", width, height, SDL_GetError());
    return nullptr;
  }
  // SDL reads this hint when a texture is created, so it has to be set before the first texture is
  // made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  w->renderer_ = SDL_CreateRenderer(w->window_, -1,
                                    SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_) {
    log("window: no renderer: %s", SDL_GetError());
    // Clearing window_ as well stops the destructor, which runs on this return, from destroying
    // the window a second time.
    SDL_DestroyWindow(w->window_);
    w->window_ = nullptr;
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    log("window: %dx%d, renderer %s%s", width, height, info.name, w->vsync_ ? " (vsync)" : "");
  }
  // The output size in pixels can differ from the requested window size, so the request is only
  // the fallback.
  if (SDL_GetRendererOutputSize(w->renderer_, &w->w_, &w->h_) != 0) {
    w->w_ = width;
    w->h_ = height;
  }
  w->ctx_.reset(new SdlRenderContext(w->renderer_, w->w_, w->h_));
  w->ctx_->setPresentOnEnd(true);
  Device::setWindowAvailable(true);
  return w;
}

DesktopWindow::~DesktopWindow() {
  // The Director may still point at this window's context, which is about to be deleted; another
  // window's context is left alone.
  if (Director::getInstance()->getRenderContext() == ctx_.get())
    Director::getInstance()->setRenderContext(nullptr);
  ctx_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) {
    SDL_DestroyWindow(window_);
    Device::setWindowAvailable(false);
  }
}

bool DesktopWindow::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  return !quit_;
}

void DesktopWindow::enterBackground() {
  if (background_) return;
  background_ = true;
  if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void DesktopWindow::enterForeground() {
  if (!background_) return;
  background_ = false;
  if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void DesktopWindow::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) pointer_.press(float(e.button.x), float(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.state & SDL_BUTTON_LMASK) pointer_.move(float(e.motion.x), float(e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) pointer_.release(float(e.button.x), float(e.button.y));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // SDL repeats key-down events while a key is held; dropping them gives one press and one
      // release per stroke.
      if (e.key.repeat) break;
      const KeyCode k = keyCodeFromSdl(e.key.keysym.sym);
      if (k != KeyCode::Unknown) Director::getInstance()->dispatchKey(k, e.type == SDL_KEYDOWN);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      enterForeground();
      break;
    default:
      break;
  }
}

}  // namespace engine
