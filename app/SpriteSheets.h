#pragma once
// Every sprite sheet of the game into the shared sprite-frame cache, at once:
// what the splash screen loads in batches, for a screen opened without it
// (the runner's --scene, tests, benchmarks).
void LoadAllSpriteSheets();
