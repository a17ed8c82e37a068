#pragma once
// Screens open screens of other modules by class name, through factories that
// the launch module registers at start ("PlayArea", "MainScreen", ...). This
// keeps the module graph free of cycles: the transition screen opens the play
// screen, and the play screen opens the transition screen. The runner's
// `--scene NAME` uses the same table.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Node.h"

using SceneFactory = std::function<engine::RefPtr<engine::Scene>()>;

// Registers the factory of the screen `name`, replacing an earlier one.
void RegisterScene(const std::string& name, SceneFactory factory);

// A new scene of the screen `name`; null, with one log line per name, when no
// factory is registered under it.
engine::RefPtr<engine::Scene> CreateSceneNamed(const std::string& name);

bool IsSceneRegistered(const std::string& name);
// Every registered name, sorted.
std::vector<std::string> RegisteredSceneNames();
