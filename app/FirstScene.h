#pragma once
// The scene the game opens with.
#include "engine/core/Node.h"

engine::RefPtr<engine::Scene> CreateFirstScene();
