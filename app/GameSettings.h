#pragma once
// Declares every settings key of the game (each subsystem's own, with its
// defaults) so that a settings file can set them. Call once at start, before
// the settings file is read; declaring again resets them to their defaults.
void DeclareGameSettings();
