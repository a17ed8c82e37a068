#pragma once
// Registers the factory of every screen under its class name (SceneRegistry),
// so that screens of different modules can open each other. Run once at launch,
// before the first scene.
void RegisterGameScenes();
