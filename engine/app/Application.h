#pragma once
// The application base class that the engine drives through the life of the
// process. The game derives from it; the runner (or the host boundary) calls
// the notices.

namespace engine {

// The drawing surface the application asks for (initGLContextAttrs): bits per
// colour channel, depth and stencil bits, multisampling.
struct SurfaceAttributes {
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
  // Asked before the surface is made: the application states its attributes
  // through setSurfaceAttributes.
  virtual void initGLContextAttrs() {}

  static Application* getInstance();
  static void setSurfaceAttributes(const SurfaceAttributes& attrs);
  static const SurfaceAttributes& getSurfaceAttributes();

 private:
  static Application* s_instance;
};

}  // namespace engine
