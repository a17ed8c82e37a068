#include "engine/app/Application.h"

namespace engine {

Application* Application::s_instance = nullptr;

namespace {
GLContextAttrs g_attrs;
}

Application::Application() { s_instance = this; }

Application::~Application() {
  if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }

const GLContextAttrs& Application::getGLContextAttrs() { return g_attrs; }

}  // namespace engine
