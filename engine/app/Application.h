#pragma once
// The application base class that the engine drives through the life of the
// process. The game derives from it; the runner (or the host boundary) calls
// the notices.

namespace engine {

struct GLContextAttrs {
  int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
  int depthBits = 24, stencilBits = 8;
  int multisamplingCount = 0;
};

class Application {
 public:
  Application();
  virtual ~Application();

  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
  virtual void initGLContextAttrs() {}

  static Application* getInstance();
  static void setGLContextAttrs(const GLContextAttrs& attrs);
  static const GLContextAttrs& getGLContextAttrs();

 private:
  static Application* s_instance;
};

}  // namespace engine
