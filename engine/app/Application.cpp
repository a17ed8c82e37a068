/*
 * Remembers the most recently constructed application and a process-wide copy of the surface
 * attributes; destroying an older application leaves a newer one's registration in place.
 */
#include "engine/app/Application.h"

namespace engine {

Application* Application::s_instance = nullptr;

namespace {
SurfaceAttributes g_attrs;
}

Application::Application() { s_instance = this; }

Application::~Application() {
  if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

void Application::setSurfaceAttributes(const SurfaceAttributes& attrs) { g_attrs = attrs; }

const SurfaceAttributes& Application::getSurfaceAttributes() { return g_attrs; }

}  // namespace engine
