#pragma once
// Stands in for the home screen until it exists: the splash screen hands over
// to it. The play screen's scene when the game registers one, otherwise a
// plain screen with the player's balance, so a launch shows that the state was
// loaded and synced.
#include "engine/core/Node.h"

engine::RefPtr<engine::Scene> CreateHomeStandIn();
