#pragma once
// Stands in for the home screen until it exists: the splash screen hands over
// to it. A plain screen with the player's balance, so a launch shows that the
// state was loaded and synced, and a PLAY button that opens the play screen
// through the transition screen (the play screen leaves back to it).
#include "engine/core/Node.h"

engine::RefPtr<engine::Scene> CreateHomeStandIn();
