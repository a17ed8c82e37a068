#pragma once
#include <string>

// Registers the factory of every screen under its class name (SceneRegistry),
// so that screens of different modules can open each other. Run once at launch,
// before the first scene.
void RegisterGameScenes();

// The registered name of a screen: "play" is the play screen's short name
// ("PlayArea"); any other name is itself.
std::string ScreenName(const std::string& nameOrShort);

// The screen the game pushes `name` over, for opening it directly (the
// runner's --scene): the home screen under the daily bonus wheel and the
// settings panel, the play screen under the two bonus games and the ad break.
// Empty for a screen that takes the place of the one before it.
std::string ScreenBelow(const std::string& name);
