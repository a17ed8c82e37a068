/*
 * Maps screen names to factory functions in one process-wide table and builds a fresh scene on
 * each request.
 */
#include "app/SceneRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace {
// The table is built on first use, so even a registration made during static initialisation finds
// it ready.
std::map<std::string, SceneFactory>& factories() {
  static std::map<std::string, SceneFactory> table;
  return table;
}
}  // namespace

void RegisterScene(const std::string& name, SceneFactory factory) {
  factories()[name] = std::move(factory);
}

engine::RefPtr<engine::Scene> CreateSceneNamed(const std::string& name) {
  auto it = factories().find(name);
  // An empty factory counts as missing, because calling it would throw.
  if (it == factories().end() || !it->second) {
    engine::logOnce("scenes:" + name, "scenes: no screen is registered as \"%s\"", name.c_str());
    return nullptr;
  }
  return it->second();
}

bool IsSceneRegistered(const std::string& name) { return factories().count(name) != 0; }

std::vector<std::string> RegisteredSceneNames() {
  std::vector<std::string> names;
  for (const auto& kv : factories()) names.push_back(kv.first);
  return names;
}
